/*
 * Turns sound names into clips, and clips into the tagged entries that an AudioController plays. A
 * name becomes a path, the file is read, and its bytes are decoded or set up for streaming; the
 * result goes into one map by name, which later requests look in first. CommonSounds fills that
 * map in parallel before it builds its entries, so they find their clips ready. Only the calling
 * thread touches the map: the decoding tasks just return a clip.
 */
#include "app/templates/SceneAudio.hpp"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "app/audio/AudioController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace wobblo::scenes {
namespace {

std::map<std::string, std::shared_ptr<engine::AudioClip>>& Loaded() {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> loaded;
    static bool watching = false;
    if (!watching) {
        // The flag keeps this to one registration, however often the map is asked for. Clearing
        // also forgets failed loads, so a missing file is tried again after a reset.
        watching = true;
        // Clips go with the engine run that played them.
        engine::Engine::OnEngineReset([] { loaded.clear(); });
    }
    return loaded;
}

std::filesystem::path SoundFile(const std::string& name) {
    return std::filesystem::path(engine::Settings::GetString("asset_dir", WOBBLO_ASSET_DIR)) / "audio" / (name + ".ogg");
}

// A null clip is stored too, so an unreadable file warns once and is not read again until the map
// is cleared.
std::shared_ptr<engine::AudioClip> Keep(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) engine::Log::Warning("The sound '" + name + "' could not be read from " + SoundFile(name).string());
    return Loaded()[name] = std::move(clip);
}

std::shared_ptr<engine::AudioClip> Load(const std::string& name, bool streamed) {
    auto& loaded = Loaded();
    // The key is the name alone: whichever form is loaded first, decoded or streamed, is what
    // later calls for that name get.
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;
    std::shared_ptr<engine::AudioClip> clip;
    if (auto bytes = engine::AtomicFile::Read(SoundFile(name))) {
        clip = streamed ? engine::AudioClip::Stream(std::move(*bytes), name) : engine::AudioClip::Decode(*bytes, name);
    }
    return Keep(name, std::move(clip));
}

// Decoding the clips is most of what a scene's sounds cost to build, and each clip decodes on its
// own: the ones not loaded yet are decoded side by side, and the scene goes on once all are done.
void DecodeSideBySide(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::future<std::shared_ptr<engine::AudioClip>>>> decoding;
    for (const std::string& name : names) {
        if (Loaded().contains(name)) continue;
        // The files are read one after another on this thread; only the decoding runs side by
        // side.
        std::optional<std::vector<std::uint8_t>> bytes = engine::AtomicFile::Read(SoundFile(name));
        if (!bytes) {
            Keep(name, nullptr);
            continue;
        }
        // The async policy starts each task at once instead of leaving it until get(). The task
        // owns its bytes and name, because the loop's variables may be gone before it ends.
        decoding.emplace_back(name, std::async(std::launch::async, [bytes = std::move(*bytes), name] {
                                  return engine::AudioClip::Decode(bytes, name);
                              }));
    }
    // get() waits for each clip in turn, and storing them here keeps the map free of locks.
    for (auto& [name, clip] : decoding) Keep(name, clip.get());
}

}  // namespace

std::shared_ptr<engine::AudioClip> BuiltInSound(const std::string& name) { return Load(name, false); }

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
    // TaggedSound switches PlayOnAwake off, so it has to be switched on again afterwards.
    AudioComponent entry = TaggedSound("Music", std::move(clip), volume, true);
    entry.AudioLayer = EAudioLayer::Music;
    entry.PlayOnAwake = true;
    return entry;
}

std::vector<AudioComponent> CommonSounds() {
    static constexpr const char* voices[] = {"callthegrownupstohelp", "OnSuccess", "awesome", "goodjob", "congratulations",
                                             "fantastic", "excellent", "brilliant"};
    // Six effects and eight voices make fourteen names to decode together. A sound used below but
    // left out here would still load, only alone and on this thread.
    std::vector<std::string> names = {"OnClick", "OnArrow", "OnColorFill", "OnErase", "OnDraw", "achievement"};
    names.insert(names.end(), std::begin(voices), std::end(voices));
    DecodeSideBySide(names);
    std::vector<AudioComponent> entries = {
        TaggedSound("OnClick", BuiltInSound("OnClick"), 0.8f),
        TaggedSound("OnArrow", BuiltInSound("OnArrow"), 0.8f),
        TaggedSound("OnColorFill", BuiltInSound("OnColorFill"), 0.8f),
        // Loops while the finger is down; the touch's end stops it.
        TaggedSound("OnErase", BuiltInSound("OnErase"), 0.6f, true),
        TaggedSound("OnDraw", BuiltInSound("OnDraw"), 0.6f, true),
        TaggedSound("achievement", BuiltInSound("achievement"), 0.9f),
    };
    for (const char* voice : voices) entries.push_back(TaggedSound(voice, BuiltInSound(voice)));
    return entries;
}

AudioController* AddSceneAudio(std::vector<AudioComponent> entries) {
    engine::SceneObject* object = engine::SceneObject::Create("SceneAudio");
    object->SetActive(false);
    auto* controller = object->AddComponent<AudioController>();
    // The list is filled while the object is inactive, so the controller finds it complete when
    // the object goes live.
    controller->AudioFiles = std::move(entries);
    object->SetActive(true);
    return controller;
}

}  // namespace wobblo::scenes
