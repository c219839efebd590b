/*
 * Speaks short voice clips by tag through one shared source, either a single word at once (Say) or
 * a list in turn (SayInOrder). Both go through Instance, which makes the speaking object when
 * there is none, and ClipOf, which picks the clip for the current language. Next works through the
 * queue, setting a timer of one clip length between words. The times in LastSaid are shared by
 * both ways of speaking, but only Say is held back by them.
 */
#include "app/audio/VoicePrompts.hpp"

#include <map>

#include "app/audio/AudioController.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace wobblo {
namespace {

engine::Ref<VoicePrompts>& Current() {
    static engine::Ref<VoicePrompts> current;
    return current;
}

// When each tag last spoke, on the unscaled game clock; it belongs to one run of the engine.
std::map<std::string, double>& LastSaid() {
    static std::map<std::string, double> said;
    static bool watching = false;
    if (!watching) {
        watching = true;
        engine::Engine::OnEngineReset([] {
            said.clear();
            Current() = nullptr;
        });
    }
    return said;
}

bool VoiceOverOn() {
    const auto& toggles = LocalDataManager::SaveData().AudioLayerToggle;
    auto found = toggles.find(EAudioLayer::Sound);
    return found == toggles.end() || found->second;
}

}  // namespace

VoicePrompts* VoicePrompts::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    // Called for its side effect: the first call registers the reset handler that also clears
    // Current().
    LastSaid();
    if (!Current()) {
        engine::SceneObject* object = engine::SceneObject::Create("VoicePrompts");
        VoicePrompts* prompts = object->AddComponent<VoicePrompts>();
        prompts->_source = object->AddComponent<engine::AudioSource>();
        prompts->_source->SetPlayOnAwake(false);
        Current() = prompts;
    }
    return Current().Get();
}

void VoicePrompts::OnDestroy() {
    // Only the current object clears the reference, so a late destruction of an older one cannot
    // drop its successor.
    if (Current().Get() == this) Current() = nullptr;
}

engine::AudioSource* VoicePrompts::Source() {
    VoicePrompts* prompts = Instance();
    return prompts != nullptr ? prompts->_source.Get() : nullptr;
}

// There is no fallback between languages: a tag missing from the fetched map gives no clip here,
// whereas a controller's tagged entry would keep its built-in one.
std::shared_ptr<engine::AudioClip> VoicePrompts::ClipOf(const std::string& tag) {
    if (LocalDataManager::SaveData().CurrentLanguage == "English") return BuiltIn ? BuiltIn(tag) : nullptr;
    auto found = AudioController::AudioClips.find(tag);
    return found != AudioController::AudioClips.end() ? found->second : nullptr;
}

bool VoicePrompts::Say(const std::string& tag) {
    if (tag.empty() || !VoiceOverOn()) return false;
    const double now = engine::Time::UnscaledTime();
    auto [last, first] = LastSaid().try_emplace(tag, now);
    // A refused call leaves the stored time alone. After a word at 10.0 s, a tap at 12.9 s is
    // refused and one at 13.0 s speaks.
    if (!first && now - last->second < RepeatAfter) return false;
    last->second = now;
    std::shared_ptr<engine::AudioClip> clip = ClipOf(tag);
    VoicePrompts* prompts = clip ? Instance() : nullptr;
    if (prompts == nullptr) return false;
    // A single word ends a list being read. A timer still pending then finds the queue empty and
    // does nothing.
    prompts->_queue.clear();
    prompts->Play(std::move(clip));
    return true;
}

void VoicePrompts::SayInOrder(std::vector<std::string> tags, float delay) {
    if (!VoiceOverOn()) return;
    VoicePrompts* prompts = Instance();
    if (prompts == nullptr) return;
    prompts->_queue = std::move(tags);
    // A later question replaces one still being read out.
    const std::string key = "VoiceTurn" + std::to_string(++prompts->_turn);
    prompts->CancelInvoke();
    prompts->Invoke(key, delay, [prompts] { prompts->Next(); }, true);
}

void VoicePrompts::Next() {
    while (!_queue.empty()) {
        const std::string tag = _queue.front();
        _queue.erase(_queue.begin());
        std::shared_ptr<engine::AudioClip> clip = ClipOf(tag);
        // A tag without a clip is passed over with no pause: if b has none in a, b, c, then c
        // follows as soon as a's length is over.
        if (!clip) continue;
        LastSaid()[tag] = engine::Time::UnscaledTime();
        // Read before the move below, which leaves clip empty.
        const float length = clip->Length();
        Play(std::move(clip));
        if (!_queue.empty()) Invoke("VoiceTurn" + std::to_string(++_turn), length, [this] { Next(); }, true);
        return;
    }
}

void VoicePrompts::Play(std::shared_ptr<engine::AudioClip> clip) {
    if (!_source) return;
    _source->SetClip(std::move(clip));
    _source->Play();
}

void SpeakOnTap::OnPointerClick(engine::PointerEventData&) { VoicePrompts::Say(Tag.empty() ? GetSceneObject().GetName() : Tag); }

}  // namespace wobblo
