/*
 * Drives the language panel by its buttons and checks the label, the highlight, the saved language
 * and the log. MakePanel writes a localization table to the scratch folder, then builds a screen
 * with one translated label and the panel, both of which read that table. Tests set the current
 * language or the network state before the step that depends on it, then tap an entry and look at
 * the result after a frame. The voice-over cases rely on the panel undoing its switch when the
 * fetch fails.
 */
#include "app/localization/LocalizationUI.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "app/audio/AudioController.hpp"
#include "app/Connections.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/core/Template.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

class LocalizationUITest : public testsupport::AppUiTest {
protected:
    LocalizationUITest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-languages-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        // Saved data held in memory belongs to the folder used before; forgetting it after the
        // override makes the next access start from the scratch folder.
        LocalDataManager::Forget();
        ConnectSubsystems();
        // The event is static and outlives the fixture. Passing this as the owner lets the
        // destructor take the listener off again; otherwise a later event would call into a
        // destroyed object.
        ConfigManager::OnAudioCacheSuccess.AddListener([this] { ++fetched; }, this);
    }
    ~LocalizationUITest() override {
        ConfigManager::OnAudioCacheSuccess.RemoveListeners(this);
        // Only one test goes offline, but the override is global, so it is lifted here for every
        // test, also after a failed assertion.
        engine::Reachability::SetOverride(std::nullopt);
        LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    // The shipped panel over a table of three languages; with `voices` the table names a
    // voice-over file per language.
    LocalizationUI* MakePanel(bool voices) {
        GameData::LocalizationData table;
        table.Languages = {"English", "Deutsch", "Español"};
        // Translations are matched to the languages by position: "Hallo" is at index 1, as
        // "Deutsch" is in Languages.
        table.LocalizationTextBindings["Hello"] = {"Hello", "Hallo", "Hola"};
        if (voices) {
            // Loopback addresses, so that a fetch never leaves the machine.
            table.LocalizationAudioBindings["goodjob"] = {"http://127.0.0.1:9/en/goodjob.ogg", "http://127.0.0.1:9/de/goodjob.ogg",
                                                         "http://127.0.0.1:9/es/goodjob.ogg"};
        }
        // Stored as the configuration fetch stores it; the panel and the texts read it from there.
        nlohmann::ordered_json json = {{"Languages", table.Languages},
                                       {"LocalizationTextBindings", table.LocalizationTextBindings},
                                       {"LocalizationAudioBindings", table.LocalizationAudioBindings}};
        const std::string url = "http://127.0.0.1:9/JSONs/Localization.json";
        FileManager::Instance();
        // The saved data maps the table's name to its address, and the file's id and folder are
        // both derived from that address. All three must use the same url, or the readers would
        // look for a different file.
        LocalDataManager::SaveData().MainConfigData["LocalizationData"] = url;
        Utilities::SaveJson(json.dump(), FileManager::GetFileId(url), FileManager::GetFilePath(url).parent_path(), ".json");
        // Drops a table read earlier, and has to come before the label and the panel are created,
        // because they read it.
        LocalizedText::ResetData();

        SceneObject* screen = SceneObject::Create("Screen");
        scenes::MakeCanvas(*screen, 0);
        // The part before the colon is the key into the table. With a table present the label
        // shows the entry "Hello" and not the "Hi" behind the colon.
        label = scenes::AddLabel(screen, "Greeting", "Hello:Hi", 40, scenes::Palette::Ink);
        label->GetSceneObject().AddComponent<LocalizedText>();
        SceneObject* object = engine::Resources::Load("Panels/LocalizationUI")->Instantiate(screen);
        // Gives the new objects one frame to start, so that the tests receive a panel whose list
        // is already filled.
        engine.RunFrame();
        return object->GetComponent<LocalizationUI>();
    }

    // Looks an entry up by its object name. Entries waiting to be destroyed are skipped, because
    // after a rebuild an old button can still be listed beside the new one of the same name. Gives
    // nullptr for an unknown language, which ColorOf and Tap do not check, so they may be called
    // only with a language of the table.
    static SceneObject* Entry(LocalizationUI* panel, const std::string& language) {
        for (SceneObject* entry : panel->ContentHolder->GetScrollRect().content->GetSceneObject().GetChildren())
            if (entry->GetName() == language && !entry->IsDestroyRequested()) return entry;
        return nullptr;
    }
    static engine::Color ColorOf(LocalizationUI* panel, const std::string& language) {
        return Entry(panel, language)->GetComponent<engine::Image>()->color;
    }
    // Invokes the click directly, without a pointer event, and runs a frame so that a rebuilt list
    // is in place for the checks.
    void Tap(LocalizationUI* panel, const std::string& language) {
        Entry(panel, language)->GetComponent<engine::Button>()->onClick.Invoke();
        engine.RunFrame();
    }

    fs::path _root;
    engine::Text* label = nullptr;
    // Counts successful voice-over fetches, as reported by OnAudioCacheSuccess.
    int fetched = 0;
};

// Compares all four channels exactly, so a colour blended on its way to the image would not match.
bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(LocalizationUITest, EveryLanguageGetsAButtonNamedAfterItWithTheCurrentOneHighlighted) {
    // Set before the panel is built, since the highlight is chosen while the list is filled.
    LocalDataManager::SaveData().CurrentLanguage = "Deutsch";
    LocalizationUI* panel = MakePanel(false);
    const auto& entries = panel->ContentHolder->GetScrollRect().content->GetSceneObject().GetChildren();
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The entries must also keep the order of the table, not just its names.
        EXPECT_EQ(entries[i]->GetName(), panel->ConfigData->Languages[i]);
        EXPECT_EQ(entries[i]->GetComponentInChildren<engine::Text>()->GetText(), panel->ConfigData->Languages[i]);
    }
    EXPECT_TRUE(Same(ColorOf(panel, "Deutsch"), LocalizationUI::Highlight));
    EXPECT_TRUE(Same(ColorOf(panel, "English"), LocalizationUI::Grey));
    EXPECT_TRUE(Same(ColorOf(panel, "Español"), LocalizationUI::Grey));
}

TEST_F(LocalizationUITest, TheCurrentLanguageRedrawsNothingFetchesNothingAndStillSaves) {
    LocalizationUI* panel = MakePanel(true);
    // The reference turns false once its object is destroyed. Looking the entry up again by name
    // would not tell a kept list from a rebuilt one.
    engine::Ref<SceneObject> before(Entry(panel, "English"));
    Tap(panel, "English");
    EXPECT_TRUE(before) << "the list was not rebuilt";
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(CountLog("Save Successful"), 1);
}

TEST_F(LocalizationUITest, AnotherLanguageSwitchesTheTextsAtOnce) {
    LocalizationUI* panel = MakePanel(false);
    EXPECT_EQ(label->GetText(), "Hello");
    // The table has no voice-over, so there is nothing to wait for and the switch must be complete
    // after the single frame that Tap runs.
    Tap(panel, "Español");
    EXPECT_EQ(label->GetText(), "Hola");
    EXPECT_EQ(LocalDataManager::SaveData().CurrentLanguage, "Español");
    EXPECT_TRUE(Same(ColorOf(panel, "Español"), LocalizationUI::Highlight));
    EXPECT_TRUE(Same(ColorOf(panel, "English"), LocalizationUI::Grey));
    EXPECT_EQ(fetched, 0) << "a table without voice-over fetches none";
    EXPECT_EQ(CountLog("Save Successful"), 1);
}

TEST_F(LocalizationUITest, AFailedVoiceOverFetchBringsTheOldLanguageBackAndHidesTheLoader) {
    // With the network reported as missing, the fetch that the tap starts has to fail.
    engine::Reachability::SetOverride(false);
    LocalizationUI* panel = MakePanel(true);
    Tap(panel, "Deutsch");
    // Leaves time for the fetch to fail and for the panel to switch back; the checks below look at
    // the state after both.
    engine.RunForSeconds(0.5);
    EXPECT_EQ(LocalDataManager::SaveData().CurrentLanguage, "English");
    EXPECT_EQ(label->GetText(), "Hello") << "the texts went back too";
    EXPECT_TRUE(Same(ColorOf(panel, "English"), LocalizationUI::Highlight));
    EXPECT_TRUE(Same(ColorOf(panel, "Deutsch"), LocalizationUI::Grey));
    ASSERT_NE(UILoader::Instance(), nullptr);
    EXPECT_FALSE(UILoader::Instance()->isLoaderOn);
    EXPECT_EQ(CountLog("Couldnt Fetch Voice Overs"), 1);
    EXPECT_EQ(CountLog("Save Successful"), 2) << "the change, and the way back";
}

}  // namespace
}  // namespace wobblo
