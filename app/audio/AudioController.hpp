#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioComponent.hpp"
#include "app/audio/ListenerTypes.hpp"
#include "app/persistence/AudioLayer.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// The sounds of one scene. Its list (AudioFiles) is turned into live sources: tagged entries get a
// source that code plays by tag (TriggerAudio), untagged ones a player on each listed object that
// plays on a UI event. Entries of a layer the user switched off are left out, and for another
// language than English a tag plays the fetched voice-over clip when there is one. The list is
// rebuilt whenever a voice-over fetch finishes (and after a layer switch, which fetches).
class AudioController : public engine::Component {
public:
    using EAudioLayer = wobblo::EAudioLayer;

    // Shared by every controller and player.
    static inline float Volume = 1.0f;
    static inline float AudioFadeInDelay = 0.0f;
    static inline float AudioFadeOutDelay = 0.0f;
    // The voice-over of the current language by tag; filled by the voice-over fetch.
    static inline std::map<std::string, std::shared_ptr<engine::AudioClip>> AudioClips;
    static inline bool LocalizedAudioCached = false;
    static const std::map<engine::EventTriggerType, AudioPlayerType>& ListenerTypes();

    std::vector<AudioComponent> AudioFiles;
    // Raised after each build.
    std::function<void()> OnControllerInit;

    bool IsInitialized() const { return _isInitialized; }
    // The audio source on the controller's own object (looked up once); entries without a source
    // of their own play on it.
    engine::AudioSource* GetAudioSource();
    // The source registered under a tag, or none.
    engine::AudioSource* SourceOf(const std::string& tag) const;
    const std::map<std::string, engine::Ref<engine::AudioSource>>& AudioEvents() const { return _audioEvents; }

    // Plays the source of `tag` from the start; onComplete runs one clip length later (game time),
    // also when the sound was stopped in between. An unknown tag does nothing.
    void TriggerAudio(const std::string& tag, std::function<void()> onComplete = nullptr);
    // Stops the source of `tag`; onComplete runs one clip length after the stop.
    void StopAudio(const std::string& tag, std::function<void()> onComplete = nullptr);
    void InitializeAudioEffects();
    // Drops listed objects that are gone.
    void DiscardNullObjects();

    // The first enabled controller of the loaded scenes, for screens that play by tag.
    static AudioController* Find();
    // TriggerAudio on Find(), when there is one.
    static void Trigger(const std::string& tag, std::function<void()> onComplete = nullptr);
    static void Stop(const std::string& tag, std::function<void()> onComplete = nullptr);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildTagged(const AudioComponent& entry);
    void BuildEventEntry(const AudioComponent& entry);
    void After(float seconds, std::function<void()> call);

    bool _isInitialized = false;
    std::map<std::string, engine::Ref<engine::AudioSource>> _audioEvents;
    engine::Ref<engine::AudioSource> _ownSource;
    bool _ownSourceLooked = false;
    // Sources this controller added to listed objects, removed at the next build.
    std::vector<engine::Ref<engine::AudioSource>> _addedSources;
    unsigned long _timers = 0;
};

}  // namespace wobblo
