/*
 * Builds a scene's sounds from AudioFiles and plays the tagged ones on request. A build first
 * removes what the previous one made, then sends each entry of an enabled layer to BuildTagged or
 * BuildEventEntry. Tagged sources are registered in _audioEvents, where TriggerAudio and StopAudio
 * look them up; untagged entries become players on their target objects and need no further call
 * from here. The build runs at creation and again when a voice-over fetch succeeds while the
 * controller is enabled. The static Trigger and Stop reach whichever enabled controller Find meets
 * first.
 */
#include "app/audio/AudioController.hpp"

#include "app/content/ConfigManager.hpp"
#include "app/core/ComponentExtensions.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {
namespace {

// A layer with no stored toggle counts as on.
bool LayerIsOn(EAudioLayer layer) {
    const auto& toggles = LocalDataManager::SaveData().AudioLayerToggle;
    auto found = toggles.find(layer);
    return found == toggles.end() || found->second;
}

// Class-wide state belongs to one run of the engine.
void WatchEngineReset() {
    // The flag stays set for the life of the process, so the reset handler is registered once,
    // however many controllers are created.
    static bool watching = false;
    if (watching) return;
    watching = true;
    engine::Engine::OnEngineReset([] {
        AudioController::Volume = 1.0f;
        AudioController::AudioFadeInDelay = 0.0f;
        AudioController::AudioFadeOutDelay = 0.0f;
        AudioController::AudioClips.clear();
        AudioController::LocalizedAudioCached = false;
    });
}

}  // namespace

const std::map<engine::EventTriggerType, AudioPlayerType>& AudioController::ListenerTypes() {
    static const std::map<engine::EventTriggerType, AudioPlayerType> types = MakeListenerTypes();
    return types;
}

void AudioController::OnCreate() {
    WatchEngineReset();
    InitializeAudioEffects();
}

void AudioController::OnEnable() {
    // The listener is filed under this, the key by which OnDisable removes it. The lambda holds a
    // bare pointer, so that removal must stay paired with this call.
    ConfigManager::OnAudioCacheSuccess.AddListener([this] { InitializeAudioEffects(); }, this);
}

void AudioController::OnDisable() { ConfigManager::OnAudioCacheSuccess.RemoveListeners(this); }

engine::AudioSource* AudioController::GetAudioSource() {
    // The flag tells "not looked yet" from "looked and found none": a missing source is remembered
    // too, and one added to the object later is not picked up.
    if (!_ownSourceLooked) {
        _ownSourceLooked = true;
        _ownSource = GetComponent<engine::AudioSource>();
    }
    return _ownSource.Get();
}

// Null means either an unknown tag or a registered source that has since been destroyed.
engine::AudioSource* AudioController::SourceOf(const std::string& tag) const {
    auto found = _audioEvents.find(tag);
    return found == _audioEvents.end() ? nullptr : found->second.Get();
}

void AudioController::InitializeAudioEffects() {
    _isInitialized = false;
    _audioEvents.clear();
    // The holders made by BuildTagged are children of this object. Anything else parented here
    // goes with them, so keep unrelated objects elsewhere.
    ComponentExtensions::DestroyChildren(&GetSceneObject());
    // These sources sit on the target objects, out of reach of the call above. One may have
    // vanished with its target, hence the test.
    for (const engine::Ref<engine::AudioSource>& source : _addedSources)
        if (source) engine::Destroy(source.Get());
    _addedSources.clear();

    // Old players are removed in a pass of their own. Two entries may share a target and an event;
    // removing inside the build loop would let the second entry destroy the player just added for
    // the first. Layers are not checked here, so entries of a layer now switched off lose their
    // players as well.
    for (const AudioComponent& entry : AudioFiles) {
        auto type = ListenerTypes().find(entry.Event);
        if (type == ListenerTypes().end()) continue;
        for (const engine::Ref<engine::SceneObject>& target : entry.TargetObjects) {
            if (!target) continue;
            for (AudioBase* player : type->second.Find(*target)) engine::Destroy(player);
        }
    }

    for (const AudioComponent& entry : AudioFiles) {
        // A tag of a switched-off layer gets no source, so TriggerAudio on it returns without
        // playing and without running onComplete.
        if (!LayerIsOn(entry.AudioLayer)) continue;
        if (!entry.CustomTriggerTag.empty()) {
            BuildTagged(entry);
        } else {
            BuildEventEntry(entry);
        }
    }

    // Set before the callback, so a listener of OnControllerInit already sees a finished build.
    // Sounds with PlayOnAwake have started by then.
    _isInitialized = true;
    DelegatesExtensions::SafeInvoke(OnControllerInit);
}

void AudioController::BuildTagged(const AudioComponent& entry) {
    engine::AudioSource* source = GetAudioSource();
    if (entry.NeedSource) {
        engine::SceneObject* holder = engine::SceneObject::Create(entry.CustomTriggerTag, &GetSceneObject());
        source = holder->AddComponent<engine::AudioSource>();
    }
    if (source == nullptr) {
        engine::Log::Warning("No audio source for [" + entry.CustomTriggerTag + "] on " + GetSceneObject().GetName());
        return;
    }
    std::shared_ptr<engine::AudioClip> clip = entry.ClipToPlay;
    if (LocalDataManager::SaveData().CurrentLanguage != "English") {
        // A voice-over that did not arrive leaves the built-in clip in its place; a tag the
        // language has no voice for at all holds no clip and stays silent.
        auto voice = AudioClips.find(entry.CustomTriggerTag);
        if (voice != AudioClips.end()) clip = voice->second;
    }
    source->SetClip(clip);
    source->SetLoop(entry.NeedSource && entry.DoLoop);
    source->SetPlayOnAwake(entry.PlayOnAwake);
    source->SetVolume(entry.Volume);
    EnumeratorExtensions::SafeAdd(_audioEvents, entry.CustomTriggerTag, engine::Ref<engine::AudioSource>(source));
    // Must come after the registration, since TriggerAudio finds the source by its tag.
    if (entry.PlayOnAwake) TriggerAudio(entry.CustomTriggerTag);
}

// The entry's Volume is not used here: players start at the shared AudioController::Volume.
void AudioController::BuildEventEntry(const AudioComponent& entry) {
    auto type = ListenerTypes().find(entry.Event);
    if (type == ListenerTypes().end()) {
        engine::Log::Warning("No player for UI event " + std::to_string(static_cast<int>(entry.Event)) + " on " +
                             GetSceneObject().GetName());
        return;
    }
    for (const engine::Ref<engine::SceneObject>& target : entry.TargetObjects) {
        if (!target) continue;
        engine::AudioSource* source = GetAudioSource();
        if (entry.NeedSource) {
            source = target->AddComponent<engine::AudioSource>();
            _addedSources.emplace_back(source);
        }
        AudioBase* player = type->second.Add(*target);
        player->SetAudioClip(entry.ClipToPlay);
        player->SetAudioSource(source);
        // With no source at all the player is still added; it then looks for one on its own
        // object.
        if (source != nullptr) {
            source->SetLoop(entry.NeedSource && entry.DoLoop);
            source->SetPlayOnAwake(entry.PlayOnAwake);
        }
        if (entry.PlayOnAwake) player->PlayAudio();
    }
}

void AudioController::TriggerAudio(const std::string& tag, std::function<void()> onComplete) {
    engine::AudioSource* source = SourceOf(tag);
    if (source == nullptr) return;
    if (!source->GetClip()) {
        engine::Log::Info("Audio clip for [" + tag + "] not Linked in Audio Manager");
        return;
    }
    source->Play();
    // Timers are independent of each other and of the sound. With a 4-second clip triggered at 0 s
    // and stopped at 1 s, the trigger's onComplete runs at 4 s and the stop's at 5 s.
    After(source->ClipLength(), std::move(onComplete));
}

void AudioController::StopAudio(const std::string& tag, std::function<void()> onComplete) {
    engine::AudioSource* source = SourceOf(tag);
    if (source == nullptr) return;
    source->Stop();
    // Without a clip there is no length to wait for: the stop is done at once.
    After(source->ClipLength(), std::move(onComplete));
}

void AudioController::After(float seconds, std::function<void()> call) {
    if (!call) return;
    // The counter gives each timer its own name, starting at "AudioDone1", so overlapping sounds
    // keep separate callbacks.
    Invoke("AudioDone" + std::to_string(++_timers), seconds, std::move(call));
}

// The build skips empty references by itself; this only shortens the lists.
void AudioController::DiscardNullObjects() {
    for (AudioComponent& entry : AudioFiles)
        std::erase_if(entry.TargetObjects, [](const engine::Ref<engine::SceneObject>& object) { return !object; });
}

AudioController* AudioController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    for (AudioController* controller : engine::Engine::Current().FindObjectsByType<AudioController>())
        if (controller->IsActiveAndEnabled()) return controller;
    return nullptr;
}

// With no enabled controller nothing plays and onComplete is not run, so a caller must not depend
// on it to continue.
void AudioController::Trigger(const std::string& tag, std::function<void()> onComplete) {
    if (AudioController* controller = Find()) controller->TriggerAudio(tag, std::move(onComplete));
}

void AudioController::Stop(const std::string& tag, std::function<void()> onComplete) {
    if (AudioController* controller = Find()) controller->StopAudio(tag, std::move(onComplete));
}

}  // namespace wobblo
