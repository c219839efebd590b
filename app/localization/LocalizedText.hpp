#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/localization/LocalizationData.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace wobblo {

// Shows the text of the current language on its text widget and follows language changes. The
// widget's authored text is "tag:fallback".
class LocalizedText : public engine::Component {
public:
    std::string TextTag;

    // The table, read once per run; an empty one when none is stored.
    static const GameData::LocalizationData& Data();
    // Forgets the table (a new run, or tests).
    static void ResetData();
    // The text of `tag` in the current language, or none.
    static std::optional<std::string> GetLocalizedText(std::string_view tag);
    // Raised when the table or the language changed; every enabled text reads itself again. The
    // configuration fetch raises it as ConfigManager::OnLocalizationTextLoaded.
    static inline engine::Event<> OnTextsLoaded;

    engine::Text* TextComponent();
    void SetText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Text> _text;
};

// The localized text of `tag`, or `fallback` when it has none.
std::string LocalizedOr(std::string_view tag, std::string_view fallback);

}  // namespace wobblo
