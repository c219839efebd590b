#include "app/localization/LocalizedText.hpp"

#include <algorithm>
#include <memory>

#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

namespace {

std::unique_ptr<GameData::LocalizationData>& Cached() {
    static std::unique_ptr<GameData::LocalizationData> cached;
    static bool watching = false;
    if (!watching) {
        watching = true;
        engine::Engine::OnEngineReset([] { cached.reset(); });
    }
    return cached;
}

std::optional<std::size_t> LanguageIndex(const GameData::LocalizationData& data) {
    const std::string& language = LocalDataManager::SaveData().CurrentLanguage;
    auto it = std::find(data.Languages.begin(), data.Languages.end(), language);
    if (it == data.Languages.end()) return std::nullopt;
    return static_cast<std::size_t>(it - data.Languages.begin());
}

}  // namespace

const GameData::LocalizationData& LocalizedText::Data() {
    if (!Cached()) {
        auto stored = LocalDataManager::GetConfig<GameData::LocalizationData>("LocalizationData");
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
    return binding->second[*index];
}

std::string LocalizedOr(std::string_view tag, std::string_view fallback) {
    return LocalizedText::GetLocalizedText(tag).value_or(std::string(fallback));
}

engine::Text* LocalizedText::TextComponent() {
    if (!_text) _text = GetComponent<engine::Text>();
    return _text.Get();
}

void LocalizedText::OnEnable() {
    if (engine::Text* text = TextComponent()) {
        const std::string& authored = text->GetText();
        const std::size_t colon = authored.find(':');
        TextTag = colon == std::string::npos ? std::string() : authored.substr(0, colon);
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
    const std::string& current = text->GetText();
    const std::size_t first = current.find(':');
    if (current.empty() || first == std::string::npos) return;
    const std::size_t second = current.find(':', first + 1);
    text->SetText(current.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

}  // namespace wobblo
