/*
 * Checks which text a translated widget or a content name shows: the table's entry for the current
 * language, the built-in English, or the bracketed pseudo-locale form. Each test starts in an
 * empty scratch folder with no table loaded; StoreTable writes one and makes the texts read it
 * anew. Labels pick their text when they are created, so settings, table and language have to be
 * in place before Label is called. A later change of language reaches an existing label through
 * the OnLocalizationTextLoaded event.
 */
#include "app/localization/LocalizedText.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/BuiltInTexts.hpp"
#include "app/localization/StoredTable.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Text.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

class LocalizedTextTest : public testsupport::AppUiTest {
protected:
    LocalizedTextTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-texts-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        LocalDataManager::Forget();
        // The table is cached outside the fixture, so one read by an earlier test would otherwise
        // still answer here.
        LocalizedText::ResetData();
    }
    ~LocalizedTextTest() override {
        // Takes back the pseudo_locale override, which would bracket the texts of later tests.
        engine::Settings::Clear();
        LocalDataManager::Forget();
        LocalizedText::ResetData();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    // A table of English and Deutsch, stored as the configuration fetch stores it.
    void StoreTable() {
        // The json library makes a braced list an object only if every element is a pair that
        // starts with a string. The bindings therefore become an object, while {"Search",
        // "Suchen"} stays an array in the order of Languages.
        nlohmann::ordered_json json = {
            {"Languages", {"English", "Deutsch"}},
            {"LocalizationTextBindings", {{"Search", {"Search", "Suchen"}}, {"Animals", {"Animals", "Tiere"}}}}};
        testsupport::StoreLocalizationTable(json.dump());
    }
    engine::Text* Label(const std::string& text) {
        SceneObject* screen = SceneObject::Create("Screen");
        scenes::MakeCanvas(*screen, 0);
        return scenes::AddLabel(screen, "Label", text, 40, scenes::Palette::Ink);
    }

    fs::path _root;
};

// Counts characters and not bytes: "Über" is five bytes in UTF-8 but four characters. Measured in
// bytes, the length check below would be off for accented text.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = engine::NextCharacter(text, at)) ++count;
    return count;
}

TEST_F(LocalizedTextTest, ThePseudoLocaleBracketsEveryTextAndMakesItAThirdLonger) {
    for (const char* english : {"OK", "Brush", "Hold The button for XX Secs", "Is Wobblo not working?\nor Questions?", "Über"}) {
        const std::string pseudo = LocalizedText::Pseudo(english);
        EXPECT_TRUE(pseudo.starts_with("[") && pseudo.ends_with("]")) << pseudo;
        EXPECT_NE(pseudo.find(english), std::string::npos) << "the English stays readable, placeholders too: " << pseudo;
        // The ratio 4/3 written without division. "OK" has 2 characters and needs 8/3, so at least
        // 3; "Brush" has 5 and needs 20/3, so at least 7. The brackets count towards the length.
        EXPECT_GE(Characters(pseudo) * 3, Characters(english) * 4) << pseudo;
    }
}

TEST_F(LocalizedTextTest, BeforeAnyTableATaggedWidgetShowsTheBuiltInEnglishEvenWithAColonInIt) {
    // The colon also separates a tag from its text, so the text must not be cut at the colon it
    // contains itself.
    engine::Text* hint = Label(Tagged("SearchHint"));
    EXPECT_EQ(hint->GetText(), "Find a picture: cat, car, fish...");
    EXPECT_EQ(Tr("OnClickResetButton"), "Would you like to clear the painting?");
}

TEST_F(LocalizedTextTest, UnderThePseudoLocaleTheTableAndTheBuiltInEnglishAreBothBracketed) {
    engine::Settings::Override("pseudo_locale", "qps");
    engine::Text* before = Label(Tagged("GrownUps"));
    EXPECT_EQ(before->GetText(), LocalizedText::Pseudo("Grown-ups")) << "no table yet";
    StoreTable();
    // German is chosen on purpose: the pseudo form must still come from "Search" and not from
    // "Suchen".
    LocalDataManager::SaveData().CurrentLanguage = "Deutsch";
    EXPECT_EQ(Label(Tagged("Search"))->GetText(), LocalizedText::Pseudo("Search")) << "made from the English entry";
    EXPECT_EQ(ContentText("Animals"), LocalizedText::Pseudo("Animals"));
    EXPECT_EQ(ContentText("Kitty Cat"), LocalizedText::Pseudo("Kitty Cat")) << "a content text without an entry";
}

TEST_F(LocalizedTextTest, AContentTextFallsBackToItsEnglish) {
    StoreTable();
    LocalDataManager::SaveData().CurrentLanguage = "Deutsch";
    EXPECT_EQ(ContentText("Animals"), "Tiere");
    // There is no entry under this name, so the name itself, which is the English text, is
    // returned.
    EXPECT_EQ(ContentText("Kitty Cat"), "Kitty Cat");
}

// A panel switches its widgets off while hidden; a widget shown again after it was translated
// used to lose its tag, and stayed in the old language.
TEST_F(LocalizedTextTest, AWidgetShownAgainAfterItWasTranslatedStillFollowsTheLanguage) {
    StoreTable();
    LocalDataManager::SaveData().CurrentLanguage = "Deutsch";
    engine::Text* label = Label(Tagged("Search"));
    EXPECT_EQ(label->GetText(), "Suchen");
    // Switching off and on makes the widget go through its activation again, this time with
    // "Suchen" as its text, which no longer carries a tag.
    label->GetSceneObject().SetActive(false);
    label->GetSceneObject().SetActive(true);
    LocalDataManager::SaveData().CurrentLanguage = "English";
    // The event tells existing widgets to look their text up again; the test raises it by hand
    // after setting the language.
    ConfigManager::OnLocalizationTextLoaded.Invoke();
    EXPECT_EQ(label->GetText(), "Search");
}

TEST_F(LocalizedTextTest, AFirstStartTakesTheSystemLanguageAndALaterStartKeepsTheChoice) {
    const char* saved = std::getenv("LANG");
    // Copied at once, because a later setenv may invalidate the text that getenv points to. The
    // pointer itself is used afterwards only to tell a variable that was set from one that was
    // not.
    const std::string kept = saved != nullptr ? saved : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "de_AT.UTF-8", 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG and had to go first. Only the language part
    // decides: the Austrian locale gives "Deutsch" too.
    EXPECT_EQ(LocalDataManager::SaveData().CurrentLanguage, "Deutsch");
    LocalDataManager::SaveData().CurrentLanguage = "Español";
    LocalDataManager::Save();
    // Forgetting after the save makes the next access read from disk, as a later start does. The
    // system language is French by then, so a result of "Español" can only come from the saved
    // choice.
    LocalDataManager::Forget();
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(LocalDataManager::SaveData().CurrentLanguage, "Español");
    if (saved != nullptr) ::setenv("LANG", kept.c_str(), 1);
    else ::unsetenv("LANG");
}

}  // namespace
}  // namespace wobblo
