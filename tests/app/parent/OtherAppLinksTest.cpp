/*
 * Follows a promoted app from its catalogue item to the store page that gets opened. A tapped tile
 * goes through the parental gate first, while the switching button cycles through AllItems and
 * opens the link of the app on show directly. The fixture replaces the URL opener, so links end up
 * in a list and no browser starts. Further tests cover the header of the open category and the
 * list that takes each app's icon and title from the item's data.
 */
#include "app/parent/OtherAppLinks.hpp"

#include <gtest/gtest.h>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/content/UIRemoteImage.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "app/parent/ParentTestSupport.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {
namespace {

using testsupport::AnswerOnScreen;
using testsupport::TypeOnKeypad;

Item App(int n, const std::string& link) {
    Item item;
    item.Name = "App" + std::to_string(n);
    item.UID = std::to_string(n);
    item.Thumbnail = "https://apps.test/thumb" + std::to_string(n) + ".png";
    item.ContentType = "OtherApp";
    // The icon and the store link sit in the nested data, apart from the thumbnail. The two image
    // addresses differ for each app, so a test can tell which one was used.
    item.Data = {{"AppImage", "https://apps.test/icon" + std::to_string(n) + ".png"}, {"GooglePlayLink", link}};
    return item;
}

class OtherAppLinksTest : public testsupport::GateTest {
protected:
    OtherAppLinksTest() {
        // Records the link and reports success. The lambda holds this fixture, which is why the
        // destructor must remove the opener.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::SceneObject* root = engine::SceneObject::Create("OtherApps");
        // Kept inactive while the component is added, then switched on, so the catalogue starts on
        // a finished object.
        root->SetActive(false);
        catalogue = root->AddComponent<CategorySystemInfo>();
        root->SetActive(true);
    }
    ~OtherAppLinksTest() override { engine::Application::SetUrlOpener(nullptr); }

    // A tile of the catalogue carrying `item`, tapped.
    void Tap(const Item& item) {
        // The tile is a child of the catalogue's object. Its item is set before the click, because
        // the click reads the link from the tile.
        engine::SceneObject* object = engine::SceneObject::Create("Tile", &catalogue->GetSceneObject());
        auto* tile = object->AddComponent<ThumbnailHelper>();
        tile->SetRelatedData(item);
        object->AddComponent<ClickOnAppLinks>()->OnClick(*catalogue, *tile);
    }

    CategorySystemInfo* catalogue = nullptr;
    std::vector<std::string> opened;
};

TEST_F(OtherAppLinksTest, TappingTheSecondOfThreeAppsAsksTheGateThenOpensItsStorePage) {
    const std::vector<Item> apps = {App(1, "https://store.test/1"), App(2, "https://store.test/2"), App(3, "https://store.test/3")};
    Tap(apps[1]);
    Settle();
    // The tap alone must open nothing; the link waits for the answer to the gate.
    EXPECT_TRUE(opened.empty());
    ParentalLockSystem& gate = Gate();
    EXPECT_TRUE(Shown(&gate));
    // The answer is worked out from the question on the screen, so the test doesn't depend on
    // which question comes up.
    TypeOnKeypad(gate, AnswerOnScreen(gate));
    // Time passes before the check because the link isn't opened in the same step as the last key.
    engine.RunForSeconds(1.5);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/2"});
}

TEST_F(OtherAppLinksTest, AnAppWithoutAStoreLinkDoesNothingAndShowsNoGate) {
    Tap(App(1, ""));
    Settle();
    // No gate object exists at all, so the empty link was noticed before the gate was created.
    EXPECT_TRUE(engine.FindObjectsByType<ParentalLockSystem>(true).empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(OtherAppLinksTest, BackOutOfTheGateDropsTheLink) {
    Tap(App(1, "https://store.test/1"));
    Settle();
    Gate().PressBack();
    // Waits longer than the successful case does, so a link that was merely delayed would be seen.
    engine.RunForSeconds(2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(OtherAppLinksTest, TheSwitchingButtonShowsTheNextAppsThumbnailAndOpensItsLinkWithoutTheGate) {
    for (int n = 0; n < 5; ++n) catalogue->AllItems.push_back(App(n, "https://store.test/" + std::to_string(n)));
    engine::SceneObject* button = engine::SceneObject::Create("MoreApps", &catalogue->GetSceneObject());
    auto* image = button->AddComponent<UIRemoteImage>();
    auto* cycling = button->AddComponent<OtherAppButtonImageSwitch>();
    EXPECT_EQ(cycling->RemoteImage(), image);
    EXPECT_EQ(cycling->CategoryInfo(), catalogue);
    // Starting at the last of five apps makes the first switch wrap from 4 to 0; the next two go
    // on to 1 and 2.
    cycling->index = 4;
    for (int expected : {0, 1, 2}) {
        cycling->SwitchApp();
        EXPECT_EQ(cycling->index, expected);
        EXPECT_EQ(image->ImageURL(), "https://apps.test/thumb" + std::to_string(expected) + ".png");
    }
    cycling->OnClick();
    // The link matches the index reached by the last switch, and no gate had to be answered for
    // it.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/2"});
}

TEST_F(OtherAppLinksTest, TheSwitchingButtonFadesEachAppInAndMovesToTheNextAfterItsInterval) {
    for (int n = 0; n < 3; ++n) catalogue->AllItems.push_back(App(n, "https://store.test/" + std::to_string(n)));
    engine::SceneObject* button = engine::SceneObject::Create("MoreApps", &catalogue->GetSceneObject());
    auto* picture = button->AddComponent<engine::RawImage>();
    // Starts clear, so the first app has a fade-in to go through.
    picture->color.a = 0;
    auto* image = button->AddComponent<UIRemoteImage>();
    image->image = picture;
    auto* cycling = button->AddComponent<OtherAppButtonImageSwitch>();
    cycling->SwitchInterval = 2;
    cycling->StartSwitching();
    engine.RunFrames(1);
    // The starting app is read from the button, not assumed, and later checks count on from it
    // modulo 3.
    const int first = cycling->index;
    auto shows = [&](int n) {
        EXPECT_EQ(cycling->index, n);
        EXPECT_EQ(image->ImageURL(), "https://apps.test/thumb" + std::to_string(n) + ".png");
        EXPECT_EQ(cycling->activeLink, "https://store.test/" + std::to_string(n));
    };
    shows(first);
    // In over a second, held for the interval, out over 0.6 seconds, then the next app.
    engine.RunForSeconds(1.1);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
    // 1.1 + 1.8 = 2.9 s, just before the fade-out is due at 1 + 2 = 3 s, so the first app is still
    // fully visible.
    engine.RunForSeconds(1.8);
    shows(first);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
    // Now 3.7 s have passed and one full turn takes 1 + 2 + 0.6 = 3.6 s. The next app has been
    // fading in for about 0.1 s, which keeps its alpha well below 0.5.
    engine.RunForSeconds(0.8);
    shows((first + 1) % 3);
    EXPECT_LT(picture->color.a, 0.5f) << "the next app fades in from clear";
    // Two more turns after the second app lead back to the first, as there are three apps.
    engine.RunForSeconds(3.6 * 2);
    shows(first);
}

TEST_F(OtherAppLinksTest, ParentDetailsShowsTheOpenCategoryAndInTheRootLevelKeepsWhatTheTileShowed) {
    // The root level has to come first, because CurrentParent stays set on the shared catalogue
    // once the second round has assigned it.
    for (bool inCategory : {false, true}) {
        if (inCategory) {
            Category parent;
            parent.Name = "Animals";
            catalogue->CurrentParent = parent;
        }
        engine::SceneObject* header = engine::SceneObject::Create("Header", &catalogue->GetSceneObject());
        // The header stays inactive until its title label is assigned, so ParentDetails finds it
        // when the object is switched on. In the root level the label must keep "Before".
        header->SetActive(false);
        auto* tile = header->AddComponent<ThumbnailHelper>();
        tile->TitleText = scenes::AddLabel(header, "Title", "Before", 40, scenes::Palette::Ink);
        header->AddComponent<ParentDetails>();
        header->SetActive(true);
        EXPECT_EQ(tile->TitleText->GetText(), inCategory ? "Animals" : "Before");
    }
}

TEST_F(OtherAppLinksTest, TheListShowsEachAppsIconAndSkipsNodesWithoutData) {
    auto* fill = catalogue->GetSceneObject().AddComponent<OtherAppPopulateOverride>();
    engine::SceneObject* panelObject = scenes::AddUiObject(&catalogue->GetSceneObject(), "Apps");
    scenes::Stretch(panelObject);
    auto* panel = panelObject->AddComponent<UIPanel>();
    panel->ContentHolder = scenes::AddTileRow(panelObject);
    scenes::Stretch(&panel->ContentHolder->GetSceneObject());
    const engine::Template tileTemplate("AppTile", [](engine::SceneObject& cell) {
        cell.AddComponent<engine::RectTransform>()->sizeDelta = {300, 300};
        auto* tile = cell.AddComponent<ThumbnailHelper>();
        tile->TitleText = scenes::AddLabel(&cell, "Title", "", 30, scenes::Palette::Ink);
        tile->ThumbnailImage = scenes::AddUiObject(&cell, "Icon")->AddComponent<UIRemoteImage>();
    });
    nlohmann::ordered_json level = nlohmann::ordered_json::array();
    for (int n = 0; n < 3; ++n) level.push_back(App(n, "https://store.test/" + std::to_string(n)).ToJson());
    // This node has a name but no data, so it must leave no title behind, which the exact
    // comparison at the end would reveal.
    level.push_back({{"Name", "NoData"}});
    fill->OverridevoidCreateAndFill(*panel, tileTemplate, level, true);
    engine.RunFrames(2);
    EXPECT_EQ(CountLog("Overriding the populate rule for @OtherApps..."), 1);
    // Keyed by title, so the order of the cells doesn't matter and only the pairing of title and
    // icon is checked.
    std::map<std::string, std::string> shown;
    for (auto& cell : panel->ContentHolder->GetContents()) {
        auto* tile = cell->GetSceneObject().GetComponent<ThumbnailHelper>();
        // Cells without a title carry no app and are left out of the comparison.
        if (!tile->TitleText->GetText().empty()) shown[tile->TitleText->GetText()] = tile->ThumbnailImage->ImageURL();
    }
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"App0", "https://apps.test/icon0.png"},
                                                         {"App1", "https://apps.test/icon1.png"},
                                                         {"App2", "https://apps.test/icon2.png"}}));
}

}  // namespace
}  // namespace wobblo
