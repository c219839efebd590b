#include "app/localization/LanguageLayout.hpp"

#include <utility>

#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/TextLanguage.hpp"
#include "engine/ui/LayoutDirection.hpp"

namespace wobblo {
namespace {

// The names the table lists, in display order, with the codes content, voices and fonts use.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"English", "en"},          {"Deutsch", "de"},    {"Français", "fr"},    {"Español", "es"},
    {"Italiano", "it"},         {"Português (Brasil)", "pt-BR"},             {"Nederlands", "nl"},
    {"Polski", "pl"},           {"Türkçe", "tr"},     {"العربية", "ar"},     {"简体中文", "zh-Hans"},
    {"日本語", "ja"},
};

}  // namespace

std::string LanguageCode(std::string_view languageName) {
    for (const auto& [name, code] : kLanguages)
        if (name == languageName) return std::string(code);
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
    auto follow = [applied = std::string("\x01")]() mutable {
        const std::string& current = LocalDataManager::SaveData().CurrentLanguage;
        if (current == applied) return;
        applied = current;
        ApplyLanguage(current);
    };
    engine.AddSystem(engine::FramePhase::EarlyUpdate, std::move(follow));
}

}  // namespace wobblo
