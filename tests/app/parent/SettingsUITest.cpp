/*
 * Plays a grown-up's way through the settings screen: past the number gate, then to the switches,
 * the erasing of saved files, the links, the feedback form and the rating question. Tests usually
 * build the screen, tap, let the interface settle, answer the gate or the popup, and settle again.
 * Results are read from the panels, the saved data, the scratch folder and the list of opened
 * addresses. The data folder, settings, saved data and URL opener are shared by the whole process,
 * so the fixture replaces them at the start and puts them back at the end.
 */
#include "app/parent/SettingsUI.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/colouring/PictureSaveStatus.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/localization/StoredTable.hpp"
#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/ParentTestSupport.hpp"
#include "app/parent/SettingsItem.hpp"
#include "app/parent/SettingsStats.hpp"
#include "app/parent/UIRatingProcessController.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using testsupport::AnswerOnScreen;
using testsupport::TypeOnKeypad;

// The main menu's settings screen on a data folder of its own, with every link address opened
// recorded instead of a browser starting.
class SettingsUITest : public testsupport::GateTest {
protected:
    // The folder is switched before the preferences and saved data are dropped, so what is loaded
    // next comes from the empty scratch folder and not from an earlier test.
    SettingsUITest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-settings-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        LocalDataManager::Forget();
        engine::Settings::Clear();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener holds this fixture's address and must not outlive it. The scratch folder is
    // deleted last, once the data folder no longer points to it.
    ~SettingsUITest() override {
        engine::Application::SetUrlOpener(nullptr);
        engine::Settings::Clear();
        LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    // Each call builds another menu with its own settings screen, so a test that plays a later
    // start destroys the old screen first.
    SettingsUI& Screen() {
        engine::SceneObject* canvas = engine::SceneObject::Create("Menu");
        scenes::MakeCanvas(*canvas, 0);
        SettingsUI* settings = scenes::AddSettingsScreen(canvas);
        Settle();
        return *settings;
    }
    // Needs the number question to be open already. The 1.5 s outlast the gate's delay between the
    // right answer and the action, so the action has run on return.
    void PassGate() {
        TypeOnKeypad(Gate(), AnswerOnScreen(Gate()));
        engine.RunForSeconds(1.5);
    }
    // Asks for both the item's state and its picture. An "on" image that is not fully opaque
    // counts as off, so let the screen settle after a tap before asking.
    static bool SwitchShowsOn(engine::Ref<engine::Button>& button) {
        auto* item = button->GetSceneObject().GetComponent<SettingsItem>();
        return item->isOn && item->OnImage->GetSceneObject().GetComponent<engine::CanvasGroup>()->alpha == 1;
    }
    // The folder is created first because an output stream does not make missing folders. The
    // content is filler; what counts is the size.
    void WriteFile(const char* kind, const char* name, std::size_t bytes) {
        fs::create_directories(Utilities::SavePath() / kind);
        std::ofstream(Utilities::SavePath() / kind / name) << std::string(bytes, 'x');
    }

    fs::path _root;
    std::vector<std::string> opened;
};

// Tries the gate twice: leaving it keeps the screen hidden even after the time a pass would take,
// and the second time the screen stays hidden until the answer is in.
TEST_F(SettingsUITest, TheScreenOpensOnlyOnceTheGateIsPassed) {
    SettingsUI& settings = Screen();
    settings.OnClickSettingsPanel();
    Settle();
    Gate().PressBack();
    engine.RunForSeconds(2);
    EXPECT_TRUE(Hidden(&settings));
    settings.OnClickSettingsPanel();
    Settle();
    EXPECT_TRUE(Hidden(&settings));
    PassGate();
    Settle();
    EXPECT_TRUE(Shown(&settings));
    EXPECT_EQ(settings.VersionText->GetText(), "Version: " + engine::Application::Version());
}

// The version line and the minutes' unit are written by code, not tagged: they used to stay in
// the language the screen was built in.
TEST_F(SettingsUITest, TheVersionLineAndTheUnitsFollowAChangeOfLanguage) {
    // Each binding lists one text per language, in the order of "Languages", so "Español" takes
    // the second entry. XX marks where the version goes.
    const nlohmann::ordered_json table = {
        {"Languages", {"English", "Español"}},
        {"LocalizationTextBindings", {{"Minutes", {"minute(s)", "minuto(s)"}}, {"VersionLine", {"Version: XX", "Versión: XX"}}}}};
    testsupport::StoreLocalizationTable(table.dump());

    SettingsUI& settings = Screen();
    EXPECT_EQ(settings.VersionText->GetText(), "Version: " + engine::Application::Version());
    EXPECT_EQ(settings.TotalTime->Unit->GetText(), "minute(s)");
    // The saved language changes before the event is raised, so that its listeners already find
    // the new one.
    LocalDataManager::SaveData().CurrentLanguage = "Español";
    ConfigManager::OnLocalizationTextLoaded.Invoke();
    EXPECT_EQ(settings.VersionText->GetText(), "Versión: " + engine::Application::Version());
    EXPECT_EQ(settings.TotalTime->Unit->GetText(), "minuto(s)");
    EXPECT_EQ(settings.DailyTimeSpent->Unit->GetText(), "minuto(s)");
    // Drops this test's table so that its texts do not carry over into later tests.
    LocalizedText::ResetData();
}

TEST_F(SettingsUITest, AGrownUpSeesWhyPaintingsCannotBeSavedUntilTheyCanAgain) {
    // The status is kept outside the fixture, so it is cleared both before and after the test.
    PictureSaveStatus::Reset();
    kit::PictureSnapshot snapshot;
    snapshot.uniqueId = "page";
    const fs::path picture = Utilities::SavePath() / "Image" / "page.jpg";
    // A made-up failure with the system's "no space" error, so the disk need not really be full.
    const kit::SaveResult full{kit::SaveResult::Outcome::Failed,
                               {{picture, std::make_error_code(std::errc::no_space_on_device)}}};
    PictureSaveStatus::Record("page", snapshot, full);
    SettingsUI& settings = Screen();
    settings.OnClickSettingsPanel();
    PassGate();
    Settle();
    ASSERT_TRUE(Shown(&settings));
    ASSERT_TRUE(settings.SaveProblemText);
    EXPECT_TRUE(settings.SaveProblemText->GetSceneObject().IsActiveInHierarchy());
    EXPECT_EQ(settings.SaveProblemText->GetText(), "Saving failed: no space left on device");

    // An empty result recorded for the same page replaces its failure, and with no other page
    // failing the warning has nothing left to show.
    PictureSaveStatus::Record("page", snapshot, kit::SaveResult{});
    // Redraws the open screen directly, without closing it and passing the gate again.
    settings.ReflectStats();
    EXPECT_FALSE(settings.SaveProblemText->GetSceneObject().IsActiveInHierarchy()) << "saving works again";
    PictureSaveStatus::Reset();
}

TEST_F(SettingsUITest, TheMusicSwitchFlipsAtOnceEachTapAndTheLoaderGoesEitherWay) {
    SettingsUI& settings = Screen();
    // A reference to the live data, so each tap below can be checked at once, without reading it
    // again.
    LocalSaveData& save = LocalDataManager::SaveData();
    ASSERT_TRUE(save.AudioLayerToggle[EAudioLayer::Music]);
    EXPECT_TRUE(SwitchShowsOn(settings.MusicButton));
    settings.MusicButton->onClick.Invoke();
    EXPECT_FALSE(save.AudioLayerToggle[EAudioLayer::Music]);
    // No frame runs between the two taps, so a switch that ignored taps until its animation ended
    // would lose this one.
    settings.MusicButton->onClick.Invoke();
    EXPECT_TRUE(save.AudioLayerToggle[EAudioLayer::Music]) << "two taps are back where they began";
    settings.SoundButton->onClick.Invoke();
    Settle();
    EXPECT_FALSE(SwitchShowsOn(settings.SoundButton));
    EXPECT_TRUE(SwitchShowsOn(settings.MusicButton));
    EXPECT_FALSE(UILoader::Instance()->IsPanelActive);
}

TEST_F(SettingsUITest, StreamingAndAutoplayShowTheSavedValuesAndTapsChangeNothing) {
    // Set before the screen is built. Autoplay keeps its default, so one switch has to show off
    // and the other on, and a tap that flipped either would be noticed.
    LocalDataManager::SaveData().AllowDownload = false;
    SettingsUI& settings = Screen();
    EXPECT_FALSE(SwitchShowsOn(settings.StreamButton));
    EXPECT_TRUE(SwitchShowsOn(settings.AutoplayButton));
    settings.StreamButton->onClick.Invoke();
    settings.AutoplayButton->onClick.Invoke();
    EXPECT_FALSE(LocalDataManager::SaveData().AllowDownload);
    EXPECT_TRUE(LocalDataManager::SaveData().Autoplay);
}

TEST_F(SettingsUITest, ErasingAsksFirstKeepsTheDocumentsAndSaysWhatItFreed) {
    SettingsUI& settings = Screen();
    // 3 MB and 512 KB make the 3.5 MB announced at the end, counting 1024 to the step. The 100
    // bytes under Data are neither deleted nor counted.
    WriteFile("Image", "a.png", 3 * 1024 * 1024);
    WriteFile("Audio", "b.ogg", 512 * 1024);
    WriteFile("Data", "c.json", 100);
    settings.ClearCacheButton->onClick.Invoke();
    Settle();
    UIPopupBox::Instance()->OnNo();
    Settle();
    EXPECT_TRUE(fs::exists(Utilities::SavePath() / "Image" / "a.png")) << "No deletes nothing";
    settings.ClearCacheButton->onClick.Invoke();
    Settle();
    UIPopupBox::Instance()->OnYes();
    Settle();
    // The whole folder goes, not just the file in it.
    EXPECT_FALSE(fs::exists(Utilities::SavePath() / "Image"));
    EXPECT_FALSE(fs::exists(Utilities::SavePath() / "Audio"));
    EXPECT_TRUE(fs::exists(Utilities::SavePath() / "Data" / "c.json"));
    EXPECT_EQ(UIToastNotification::Instance()->_ToastText->GetText(), "Space freed: 3.5 MB");
}

TEST_F(SettingsUITest, LinksAreSettingsAndOpenThroughTheSafeOpener) {
    // Only these two addresses are set. The social link is left without one, so its tap logs a
    // line and opens nothing.
    engine::Settings::Override("links.privacy", "https://wobblo.test/privacy");
    engine::Settings::Override("links.faq", "https://wobblo.test/faq");
    SettingsUI& settings = Screen();
    settings.OnClickPrivacy();
    settings.OnClickLikeUs();
    EXPECT_EQ(CountLog("No address is set for the social page"), 1);
    settings.OnClickFAQ();
    Settle();
    // The FAQ link asks in the popup first, so its address is opened by the Yes and not by the
    // tap.
    UIPopupBox::Instance()->OnYes();
    Settle();
    // This address needs no setting: it is the store page built from the app's own identifier.
    settings.OnClickRateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://wobblo.test/privacy", "https://wobblo.test/faq",
                                                "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier()}));
}

// Goes through both answers in turn. Yes brings up the rating card and must not create the
// feedback form at all; No brings up the form on its page 1.
TEST_F(SettingsUITest, NoToTheLikeQuestionOpensTheFormOnItsStarsAndYesTheRateUsCard) {
    SettingsUI& settings = Screen();
    settings.OnClickFeedback();
    Settle();
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Do you like Wobblo?");
    UIPopupBox::Instance()->OnYes();
    Settle();
    EXPECT_TRUE(Shown(settings.RateUsContainer.Get()));
    EXPECT_TRUE(engine.FindObjectsByType<FeedbackSystem>(true).empty());
    // Closes the card by hand so that the second round starts from the plain settings screen.
    settings.RateUsContainer->DeactivatePanel();
    settings.OnClickFeedback();
    Settle();
    UIPopupBox::Instance()->OnNo();
    Settle();
    FeedbackSystem* form = FeedbackSystem::Instance();
    EXPECT_TRUE(Shown(form));
    EXPECT_EQ(form->CurrentPage(), 1);
}

TEST_F(SettingsUITest, HappyWithOurAppIsAskedOnceAndItsStoreLinkWaitsForTheGate) {
    // Each round stands for a start of the app, and `yes` is whether the question is expected:
    // true on the first, false on the second, where the loop ends.
    for (bool yes : {true, false}) {
        engine::SceneObject::Create("Prompt")->AddComponent<UIRatingProcessController>();
        Settle();
        const bool asked = UIPopupBox::Instance()->IsPanelActive;
        EXPECT_EQ(asked, yes) << "asked on the first start only";
        if (!asked) break;
        EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Happy with our App?");
        UIPopupBox::Instance()->OnYes();
        Settle();
        // On this route the Yes only leads to the gate; the address is opened once the gate is
        // passed.
        EXPECT_TRUE(opened.empty());
        PassGate();
        EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                                   engine::Application::Identifier()});
    }
    EXPECT_EQ(engine::PreferenceStore::Default().GetInt(UIRatingProcessController::FlagKey()), 1);
}

// On the settings screen the question meets the grown-up who has just passed the gate, once.
TEST_F(SettingsUITest, HappyWithOurAppComesTheFirstTimeAGrownUpOpensTheSettingsAndOpensTheStoreAtOnce) {
    // A pointer rather than a reference, because the screen is rebuilt further down and the lambda
    // below must then act on the new one.
    SettingsUI* settings = &Screen();
    EXPECT_FALSE(UIPopupBox::Instance()->IsPanelActive) << "not while a child is on the menu";
    // Opens the settings through the gate and tells whether a question came up with them.
    auto open = [&] {
        settings->OnClickSettingsPanel();
        Settle();
        PassGate();
        Settle();
        EXPECT_TRUE(Shown(settings));
        return UIPopupBox::Instance()->IsPanelActive;
    };
    ASSERT_TRUE(open());
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Happy with our App?");
    UIPopupBox::Instance()->OnYes();
    Settle();
    EXPECT_FALSE(UIPopupBox::Instance()->IsPanelActive);
    // The address is there without a second PassGate, unlike when the question is asked outside
    // the settings.
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                               engine::Application::Identifier()})
        << "the gate was passed on the way in";
    EXPECT_TRUE(Shown(settings)) << "the settings stay";
    settings->PressBack();
    Settle();
    EXPECT_FALSE(open()) << "a second opening";
    // A new menu, as at the next start: the flag in the store keeps the question away.
    engine::Destroy(&settings->GetSceneObject());
    Settle();
    // The rebuilt screen remembers nothing of the first, so what keeps the question away has to be
    // the stored flag.
    settings = &Screen();
    EXPECT_FALSE(open()) << "a later start";
    // Still the one address from the first Yes.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SettingsUITest, HappyWithOurAppWaitsForALaterStartWhenTheDialogBoxIsTaken) {
    SettingsUI* settings = &Screen();
    // Fills the dialog box before the settings open, so the rating question finds it in use.
    UIPopupBox::Instance()->SetDataOk("Something else", nullptr, EDialogBoxSizes::Small_Landscape, true);
    settings->OnClickSettingsPanel();
    Settle();
    PassGate();
    Settle();
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Something else") << "the open question stays";
    // The flag is not written when the question could not be shown; otherwise it would count as
    // asked and never come.
    EXPECT_FALSE(engine::PreferenceStore::Default().HasKey(UIRatingProcessController::FlagKey()));
    UIPopupBox::Instance()->OnOk();
    Settle();
    // Destroying the screen and building another plays the later start, now with the dialog box
    // free.
    engine::Destroy(&settings->GetSceneObject());
    Settle();
    settings = &Screen();
    settings->OnClickSettingsPanel();
    Settle();
    PassGate();
    Settle();
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Happy with our App?");
    UIPopupBox::Instance()->OnNo();
    Settle();
    EXPECT_TRUE(opened.empty());
    // A No uses up the question just as a Yes does, though it opens nothing.
    EXPECT_EQ(engine::PreferenceStore::Default().GetInt(UIRatingProcessController::FlagKey()), 1);
}

}  // namespace
}  // namespace wobblo
