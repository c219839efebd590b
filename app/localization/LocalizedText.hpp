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
    // The text of `tag` in the current language, or none. Under the pseudo-locale, the table's
    // English entry made pseudo.
    static std::optional<std::string> GetLocalizedText(std::string_view tag);
    // Raised when the table or the language changed; every enabled text reads itself again. The
    // configuration fetch raises it as ConfigManager::OnLocalizationTextLoaded.
    static inline engine::Event<> OnTextsLoaded;

    // The pseudo-locale "qps" (a test tool, never in the language list): chosen by the developer
    // setting "pseudo_locale", it shows every text of the table bracketed and a third longer, so
    // a screen shows at a glance which texts bypass the table and which do not fit their box.
    static bool PseudoLocale();
    static std::string Pseudo(std::string_view english);

    engine::Text* TextComponent();
    void SetText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Text> _text;
};

// The localized text of `tag`; else, before a table is on the device, the built-in English of
// one of the app's own tags, or `fallback`.
std::string LocalizedOr(std::string_view tag, std::string_view fallback);
// The localized text of one of the app's own tags, or its built-in English.
std::string Tr(std::string_view tag);
// A text of the content (a category or page name, a panel title): its entry in the table when it
// has one, else the content's own English.
std::string ContentText(std::string_view name);
// The localized text of the app's own tag whose English this is (texts kept in English because
// they also go out in English, as the feedback questions do), else the English itself.
std::string TrEnglish(std::string_view english);

}  // namespace wobblo
