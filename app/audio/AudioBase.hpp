#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// The base of the UI-event players: each plays its clip when its one event reaches its object.
class AudioBase : public engine::Component {
public:
    // Plays `audioClip` from the start at the shared volume (AudioController::Volume).
    void PlayAudio();
    void StopAudio();
    void PauseAudio();
    void ResumeAudio();
    // Sets the shared volume for every player's next PlayAudio, and this source's volume now.
    void SetAudioVolume(float Volume0to1);
    // Fades run as frame tasks over AudioController::AudioFadeInDelay / AudioFadeOutDelay.
    void FadeInAudio();
    void FadeOutAudio();
    void SetAudioClip(std::shared_ptr<engine::AudioClip> audClip) { audioClip = std::move(audClip); }
    const std::shared_ptr<engine::AudioClip>& GetAudioClip() const { return audioClip; }

    // The source this player plays on: the one the controller gave it, else the first on its own
    // object (looked up once).
    engine::AudioSource* GetAudioSource();
    void SetAudioSource(engine::AudioSource* source) { _audioSource = source; }

    std::shared_ptr<engine::AudioClip> audioClip;

private:
    engine::Task FadeIn();
    engine::Task FadeOut();

    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace wobblo
