#include "app/localization/LocalizedText.hpp"

#include <algorithm>
#include <memory>

#include "app/localization/BuiltInTexts.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

namespace {

std::unique_ptr<GameData::LocalizationData>& Cached() {
    static std::unique_ptr<GameData::LocalizationData> cached;
    static bool watching = false;
    if (!watching) {
        watching = true;
        // Registered on the first call only; after a reset the next Data() reads the table again.
        engine::Engine::OnEngineReset([] { cached.reset(); });
    }
    return cached;
}

std::optional<std::size_t> IndexOf(const GameData::LocalizationData& data, const std::string& language) {
    auto it = std::find(data.Languages.begin(), data.Languages.end(), language);
    if (it == data.Languages.end()) return std::nullopt;
    return static_cast<std::size_t>(it - data.Languages.begin());
}

std::optional<std::size_t> LanguageIndex(const GameData::LocalizationData& data) {
    if (LocalizedText::PseudoLocale()) return IndexOf(data, "English");
    return IndexOf(data, LocalDataManager::SaveData().CurrentLanguage);
}

}  // namespace

const GameData::LocalizationData& LocalizedText::Data() {
    if (!Cached()) {
        auto stored = LocalDataManager::GetConfig<GameData::LocalizationData>("LocalizationData");
        // A missing table is cached as an empty one, so later lookups do not ask the storage
        // again.
        Cached() = std::make_unique<GameData::LocalizationData>(stored.value_or(GameData::LocalizationData{}));
    }
    return *Cached();
}

void LocalizedText::ResetData() { Cached().reset(); }

std::optional<std::string> LocalizedText::GetLocalizedText(std::string_view tag) {
    const GameData::LocalizationData& data = Data();
    auto binding = data.LocalizationTextBindings.find(std::string(tag));
    if (binding == data.LocalizationTextBindings.end()) return std::nullopt;
    auto index = LanguageIndex(data);
    if (!index || *index >= binding->second.size()) return std::nullopt;
    if (PseudoLocale()) return Pseudo(binding->second[*index]);
    return binding->second[*index];
}

bool LocalizedText::PseudoLocale() { return engine::Settings::GetString("pseudo_locale") == "qps"; }

std::string LocalizedText::Pseudo(std::string_view english) {
    // A third longer in characters, padded with a letter as wide as most, and bracketed: a cut
    // end or a text that skipped the table is seen at once.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < english.size(); at = engine::NextCharacter(english, at)) ++characters;
    std::string padded = "[" + std::string(english) + " ";
    for (std::size_t i = 0; i < (characters + 2) / 3; ++i) padded += "\xC3\xB4";  // ô
    return padded + "]";
}

std::string Tr(std::string_view tag) { return LocalizedOr(tag, tag); }

std::string TrEnglish(std::string_view english) {
    for (const BuiltInText& text : BuiltInTexts())
        if (english == text.english) return Tr(text.tag);
    return std::string(english);
}

std::string ContentText(std::string_view name) {
    if (auto localized = LocalizedText::GetLocalizedText(name)) return *localized;
    // The content's own texts fall back to its English, which the pseudo-locale marks as well.
    return LocalizedText::PseudoLocale() ? LocalizedText::Pseudo(name) : std::string(name);
}

std::string LocalizedOr(std::string_view tag, std::string_view fallback) {
    if (auto localized = LocalizedText::GetLocalizedText(tag)) return *localized;
    const std::string english(BuiltInEnglish(tag).value_or(fallback));
    return LocalizedText::PseudoLocale() ? LocalizedText::Pseudo(english) : english;
}

engine::Text* LocalizedText::TextComponent() {
    if (!_text) _text = GetComponent<engine::Text>();
    return _text.Get();
}

void LocalizedText::OnEnable() {
    if (engine::Text* text = TextComponent()) {
        const std::string& authored = text->GetText();
        // A widget shown again after it was translated keeps the tag it was authored with, so it
        // still follows language changes (panels switch their widgets off while hidden).
        const std::size_t colon = authored.find(':');
        if (TextTag.empty() && colon != std::string::npos) TextTag = authored.substr(0, colon);
    }
    OnTextsLoaded.AddListener([this] { SetText(); }, this);
    SetText();
}

void LocalizedText::OnDisable() { OnTextsLoaded.RemoveListeners(this); }

void LocalizedText::SetText() {
    engine::Text* text = TextComponent();
    if (text == nullptr) return;
    if (auto localized = GetLocalizedText(TextTag)) {
        text->SetText(*localized);
        return;
    }
    // Before any table is on the device, the app's own tags show their built-in English.
    if (BuiltInEnglish(TextTag)) {
        text->SetText(Tr(TextTag));
        return;
    }
    const std::string& current = text->GetText();
    const std::size_t first = current.find(':');
    if (current.empty() || first == std::string::npos) return;
    const std::size_t second = current.find(':', first + 1);
    text->SetText(current.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

}  // namespace wobblo
