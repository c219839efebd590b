/*
 * Maps the language name in the save record to a code and passes that code to the text drawing and
 * the reading direction. FollowCurrentLanguage ties this to the frame loop: its system compares
 * names each frame and does the rest only on a difference.
 */
#include "app/localization/LanguageLayout.hpp"

#include "app/core/Languages.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/TextLanguage.hpp"
#include "engine/ui/LayoutDirection.hpp"

namespace wobblo {

std::string LanguageCode(std::string_view languageName) {
    for (const KnownLanguage& language : KnownLanguages())
        if (language.name == languageName) return language.code;
    return "en";
}

void ApplyLanguage(std::string_view languageName) {
    const std::string code = LanguageCode(languageName);
    engine::TextLanguage::Set(code);
    engine::LayoutDirection::SetRightToLeft(engine::TextLanguage::IsRightToLeft(code));
}

void FollowCurrentLanguage(engine::Engine& engine) {
    // A new engine is a new run: the screens start left to right until its record says otherwise.
    engine::Engine::OnEngineReset([] { ApplyLanguage("English"); });
    // The start value equals no language name, so the first frame applies the record's language.
    auto follow = [applied = std::string("\x01")]() mutable {
        const std::string& current = LocalDataManager::SaveData().CurrentLanguage;
        if (current == applied) return;
        applied = current;
        ApplyLanguage(current);
    };
    engine.AddSystem(engine::FramePhase::EarlyUpdate, std::move(follow));
}

}  // namespace wobblo
