/*
 * Loads the built-in audio clips and turns them into the tagged entries a scene's AudioController
 * plays. Sounds, music and voices all pass through one cache keyed by file name, which is emptied
 * when the engine resets. A scene gathers its entries from CommonSounds, TaggedSound and
 * BackgroundMusic, then gives the whole list to AddSceneAudio, which also connects the built-in
 * voices to VoicePrompts.
 */
#include "app/templates/SceneAudio.hpp"

#include <filesystem>
#include <map>

#include "app/audio/AudioController.hpp"
#include "app/audio/VoicePrompts.hpp"
#include "app/core/InstallLayout.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace wobblo::scenes {
namespace {

// The key is the name alone, so the first request decides whether a clip is streamed or decoded,
// and a later request of the other kind gets that same clip.
std::shared_ptr<engine::AudioClip> Load(const std::string& name, bool streamed) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> loaded;
    static bool watching = false;
    // The flag stays set, so the reset hook is registered once and not again with each load.
    if (!watching) {
        watching = true;
        // Clips go with the engine run that played them.
        engine::Engine::OnEngineReset([] { loaded.clear(); });
    }
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;
    const std::filesystem::path path = InstallLayout::Asset(std::filesystem::path("audio") / (name + ".ogg"));
    std::shared_ptr<engine::AudioClip> clip;
    if (auto bytes = engine::AtomicFile::Read(path)) {
        // A scene holds many sounds and plays few of them at once: they decode while it starts.
        clip = streamed ? engine::AudioClip::Stream(std::move(*bytes), name) : engine::AudioClip::DecodeLater(std::move(*bytes), name);
    }
    if (!clip) engine::Log::Warning("The sound '" + name + "' could not be read from " + path.string());
    // A failed load is stored as nullptr too: the warning appears once, and the file is not tried
    // again until the cache is cleared.
    return loaded[name] = clip;
}

}  // namespace

std::shared_ptr<engine::AudioClip> BuiltInSound(const std::string& name) { return Load(name, false); }

std::shared_ptr<engine::AudioClip> BuiltInVoice(const std::string& tag) {
    // Most controls have no name of their own to say: that is no fault worth a warning.
    std::error_code error;
    // The check comes before Load because Load would warn about a missing file. The error_code
    // form reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(InstallLayout::Asset(std::filesystem::path("audio") / (tag + ".ogg")), error)) return nullptr;
    return Load(tag, false);
}

std::shared_ptr<engine::AudioClip> BuiltInMusic(const std::string& name) { return Load(name, true); }

AudioComponent TaggedSound(const std::string& tag, std::shared_ptr<engine::AudioClip> clip, float volume, bool loop) {
    AudioComponent entry;
    entry.CustomTriggerTag = tag;
    entry.ClipToPlay = std::move(clip);
    entry.PlayOnAwake = false;
    entry.DoLoop = loop;
    entry.Volume = volume;
    return entry;
}

AudioComponent BackgroundMusic(std::shared_ptr<engine::AudioClip> clip, float volume) {
    AudioComponent entry = TaggedSound("Music", std::move(clip), volume, true);
    entry.AudioLayer = EAudioLayer::Music;
    // Set after TaggedSound, which turns PlayOnAwake off for its entries.
    entry.PlayOnAwake = true;
    return entry;
}

std::vector<AudioComponent> CommonSounds() {
    std::vector<AudioComponent> entries = {
        TaggedSound("OnClick", BuiltInSound("OnClick"), 0.8f),
        TaggedSound("OnArrow", BuiltInSound("OnArrow"), 0.8f),
        TaggedSound("OnColorFill", BuiltInSound("OnColorFill"), 0.8f),
        // Loops while the finger is down; the touch's end stops it.
        TaggedSound("OnErase", BuiltInSound("OnErase"), 0.6f, true),
        TaggedSound("OnDraw", BuiltInSound("OnDraw"), 0.6f, true),
        TaggedSound("achievement", BuiltInSound("achievement"), 0.9f),
    };
    // Each word is both trigger tag and file name. They load through BuiltInSound, so a missing
    // one is logged, unlike in BuiltInVoice.
    for (const char* voice : {"callthegrownupstohelp", "OnSuccess", "awesome", "goodjob", "congratulations", "fantastic",
                              "excellent", "brilliant"}) {
        entries.push_back(TaggedSound(voice, BuiltInSound(voice)));
    }
    return entries;
}

AudioController* AddSceneAudio(std::vector<AudioComponent> entries) {
    VoicePrompts::BuiltIn = BuiltInVoice;
    engine::SceneObject* object = engine::SceneObject::Create("SceneAudio");
    // The object stays inactive until its list is filled, so the controller does not go live with
    // an empty one.
    object->SetActive(false);
    auto* controller = object->AddComponent<AudioController>();
    controller->AudioFiles = std::move(entries);
    object->SetActive(true);
    return controller;
}

}  // namespace wobblo::scenes
