/*
 * Drives the catalogue's navigation bar and search box against small JSON catalogues and checks
 * which tiles appear, in which order and under which title. MakeCatalogue has to run first in a
 * test: it stores the document, builds the bar, the search panel and the category system, and runs
 * the engine so that the items get loaded. A test then presses a button, gives the engine time to
 * open the view, and reads the tiles from system->SubLevelContent or from the search panel through
 * Titles. Upload dates are offsets from a clock second taken just before the catalogue is built.
 */
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "app/catalogue/CategoryRoot.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ClickOnFavorite.hpp"
#include "app/catalogue/SearchPanel.hpp"
#include "app/core/DateTimeExtensions.hpp"
#include "app/ui/UIViewController.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/content/SampleContentDates.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "app/catalogue/CatalogueScreenFixture.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/lists/EmptyShelfNote.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {
namespace {

using engine::SceneObject;
using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

class CatalogueNavigationTest : public testsupport::CatalogueScreenTest {
protected:
    CatalogueNavigationTest() : CatalogueScreenTest("wobblo-nav") {}

    // Builds the screen in the order its parts need: the document is stored before the category
    // system starts, and objects are switched on only after their fields are filled. The name
    // "Book" appears twice and must match, because the system looks its document up by that
    // configuration name. Returns the system, with bar, search and searchPanel set for the test.
    CategorySystemInfo* MakeCatalogue(const std::string& document) {
        StoreDocument("Book", document);
        NewScreen();
        SceneObject* navObject = scenes::AddUiObject(screen, "Nav");
        // Switched off while its buttons, toggle group and search panel are wired, and on again at
        // the end, so that the bar does not start with half of its fields empty.
        navObject->SetActive(false);
        bar = navObject->AddComponent<CategoryRoot>();
        auto* group = navObject->AddComponent<engine::ToggleGroup>();
        // Lets the group have no toggle on, which the tests need: one switches the Free toggle off
        // by hand, and at the root no filter is expected to stay on.
        group->allowSwitchOff = true;
        bar->NavGroup = group;
        // Each pair holds the address of a field of the bar and the name of its object, so the
        // loop can create the toggle and store it straight into that field.
        for (auto [toggle, name] : {std::pair{&bar->NewButton, "New"}, {&bar->FreeButton, "Free"}, {&bar->FavButton, "Fav"}}) {
            *toggle = scenes::AddUiObject(navObject, name)->AddComponent<engine::Toggle>();
            (*toggle)->SetGroup(group);
        }
        bar->SearchButton = scenes::AddUiObject(navObject, "Search")->AddComponent<engine::Button>();
        search = MakePanel("SearchView", screen, false);
        search->ContentHolder = AddList(&search->GetSceneObject());
        searchPanel = search->GetSceneObject().AddComponent<SearchPanel>();
        bar->SearchPanel = search;
        navObject->SetActive(true);
        // MakeScreen switches the screen off, which leaves room to set the two tile templates
        // before the system starts with SetActive(true).
        auto* system = MakeScreen("Book", bar);
        system->HybridTemplate = HybridTemplate(true);
        // A bare tile with just a title and no ThumbnailHybrid around it, unlike the cells of
        // HybridTemplate. Titles has to cope with both kinds.
        system->ItemTemplate = engine::Template("ItemTile", [](SceneObject& cell) {
            cell.AddComponent<engine::RectTransform>()->sizeDelta = {300, 80};
            auto* helper = cell.AddComponent<ThumbnailHelper>();
            helper->TitleText = scenes::AddLabel(&cell, "Title", "", 20, scenes::Palette::Ink);
        });
        screen->SetActive(true);
        engine.RunForSeconds(1);
        // The file manager finds its files from here on.
        LocalDataManager::LocateDownloadedFile = nullptr;
        return system;
    }

    // Reads the tile titles in the order of the list's contents, so comparing the result also
    // checks sorting. A hybrid cell holds a category tile and an item tile and is asked which
    // helper applies; other cells carry the helper themselves. A cell without a helper is skipped.
    static Strings Titles(const engine::Ref<UIPanel>& panel) {
        Strings titles;
        for (const auto& cell : panel->ContentHolder->GetContents()) {
            SceneObject& object = cell->GetSceneObject();
            ThumbnailHelper* tile = object.GetComponent<ThumbnailHybrid>() != nullptr
                                        ? object.GetComponent<ThumbnailHybrid>()->GetThumbnailHelper()
                                        : object.GetComponent<ThumbnailHelper>();
            if (tile != nullptr) titles.push_back(tile->TitleText->GetText());
        }
        return titles;
    }

    // Null until MakeCatalogue has run. They point at components that belong to scene objects, so
    // a test must not delete them.
    CategoryRoot* bar = nullptr;
    UIPanel* search = nullptr;
    SearchPanel* searchPanel = nullptr;
};


// One catalogue item whose name is also its UID and its first tag: Entry("Cat", "") has the tags
// "Cat,animal". The extra text lands in front of "Data", so it must be empty or end with a comma,
// or the document is no longer valid JSON.
std::string Entry(const std::string& name, const std::string& extra) {
    return R"({"Name":")" + name + R"(","UID":")" + name + R"(","Tags":")" + name + R"(,animal",)" + extra +
           R"("Data":{}})";
}

// Waits for the start of a second so that "now" cannot move on while a view is being opened.
long long FreshSecond() {
    // Spins until the clock's text changes, which takes up to a second, and then returns the
    // second that has just begun.
    const std::string start = DateTimeExtensions::GetCurrentUnixTime();
    while (DateTimeExtensions::GetCurrentUnixTime() == start) {
    }
    return std::stoll(DateTimeExtensions::GetCurrentUnixTime());
}

TEST_F(CatalogueNavigationTest, EachFilterOpensASubLevelOfItsList) {
    // "Week" is a week old to the second and stays out however long the test takes; "Almost" is
    // an hour younger, so that a slow machine (a sanitized build on a busy one took over ten
    // seconds) keeps it in.
    const long long now = FreshSecond();
    const auto date = [now](long long delta) { return R"("UploadDate":")" + std::to_string(now + delta) + R"(",)"; };
    // The list is in neither date nor name order, so the expected tiles show which filter sorts.
    // "Odd" has a date that is not a number; it must stay out of New without upsetting the other
    // items.
    const std::string document = R"({"Collections":[)" + Entry("Week", date(-604800)) + "," +
                                 Entry("Almost", date(-604800 + 3600)) + "," + Entry("Future", date(100) + R"("IsFree":true,)") +
                                 "," + Entry("Undated", R"("IsFree":true,)") + "," + Entry("Odd", R"("UploadDate":"soon",)") +
                                 "]}";
    CategorySystemInfo* system = MakeCatalogue(document);
    system->AddFavoriteTag(system->AllItems[0]);
    struct Case {
        int press;
        std::string title;
        Strings tiles;
    };
    // New puts the latest date first: "Future", 100 seconds ahead, comes before "Almost", although
    // the document has them the other way round. Free keeps the document's order and needs no
    // date. The favourite is AllItems[0], "Week", which New leaves out, so age does not matter
    // there.
    const std::vector<Case> cases = {
        {0, "New Arrivals", {"Future", "Almost"}},
        {1, "Free for You", {"Future", "Undated"}},
        {2, "Your Favorites", {"Week"}},
    };
    for (const Case& c : cases) {
        if (c.press == 0) bar->PressNew();
        if (c.press == 1) bar->PressFree();
        if (c.press == 2) bar->PressFav();
        engine.RunForSeconds(1);
        ASSERT_TRUE(system->SubLevelContent) << c.title;
        EXPECT_EQ(system->SubLevelContent->PanelTitle->GetText(), c.title);
        EXPECT_EQ(Titles(system->SubLevelContent), c.tiles) << c.title;
        EXPECT_TRUE(Shown(system->SubLevelContent.Get())) << c.title;
        // Goes back to the root so that the next filter opens from the same place as this one did.
        system->ViewController().Back();
        Settle();
    }
}

TEST_F(CatalogueNavigationTest, TogglesOpenTheirViewOnlyWhenSwitchedOnAndTheRootClearsThem) {
    CategorySystemInfo* system = MakeCatalogue(R"({"Collections":[)" + Entry("Cat", R"("IsFree":true,)") + "]}");
    bar->FreeButton->SetIsOn(true);
    engine.RunForSeconds(1);
    ASSERT_TRUE(system->SubLevelContent);
    UIPanel* free = system->SubLevelContent.Get();
    EXPECT_EQ(free->PanelTitle->GetText(), "Free for You");

    // Switching off must neither close the open view nor build another, so the panel is compared
    // by address with the one opened before.
    bar->FreeButton->SetIsOn(false);
    engine.RunForSeconds(1);
    EXPECT_EQ(system->SubLevelContent.Get(), free);
    EXPECT_TRUE(Shown(free));

    bar->FavButton->SetIsOn(true);
    engine.RunForSeconds(1);
    EXPECT_EQ(system->SubLevelContent->PanelTitle->GetText(), "Your Favorites");
    // Two filter views were opened one after the other, hence two steps back before the root list
    // is expected.
    system->ViewController().Back();
    system->ViewController().Back();
    Settle();
    EXPECT_TRUE(Shown(system->CategoryContent.Get()));
    for (engine::Toggle* toggle : {bar->NewButton.Get(), bar->FreeButton.Get(), bar->FavButton.Get()})
        EXPECT_FALSE(toggle->IsOn());
}

// With no items at all New opens nothing, while Free still opens its view with an empty list. New
// is pressed first because SubLevelContent must still be unset when it is checked.
TEST_F(CatalogueNavigationTest, AnEmptyCatalogueOpensNoNewViewButEmptyFilterViews) {
    CategorySystemInfo* system = MakeCatalogue(R"({"Collections":[]})");
    bar->PressNew();
    engine.RunForSeconds(1);
    EXPECT_FALSE(system->SubLevelContent);
    bar->PressFree();
    engine.RunForSeconds(1);
    ASSERT_TRUE(system->SubLevelContent);
    EXPECT_TRUE(Titles(system->SubLevelContent).empty());
}

TEST_F(CatalogueNavigationTest, TheFavouriteTileOpensFavouritesAndSearchFindsItemsByTagPrefix) {
    CategorySystemInfo* system = MakeCatalogue(R"({"Collections":[)" + Entry("Cat", "") + "," + Entry("Camel", "") + "," +
                                               Entry("Dog", "") + "]}");
    system->AddFavoriteTag(system->AllItems[2]);
    // The category clicked below has the same name as this content type, whose action is
    // ClickOnFavorite. The click should therefore open the favourites, here just AllItems[2],
    // "Dog".
    system->SupportedContentTypes = {{.Name = "Favorites", .ActionOnClick = ComponentType::Of<ClickOnFavorite>()}};
    ThumbnailHelper* tile = scenes::AddUiObject(screen, "Tile")->AddComponent<ThumbnailHelper>();
    system->OnClick(Category("Favorites", "t.png", nullptr).ToJson(), tile);
    engine.RunForSeconds(1);
    ASSERT_TRUE(system->SubLevelContent);
    EXPECT_EQ(Titles(system->SubLevelContent), (Strings{"Dog"}));

    bar->SearchButton->onClick.Invoke();
    Settle();
    EXPECT_TRUE(Shown(search));
    // "ca" finds nothing although two names begin with it, while the three letters of "cAm" are
    // enough. Case is ignored, and "ANI" reaches all three items through their shared tag
    // "animal". "bird" comes after a hit, so it also shows that old results are cleared.
    const struct {
        std::string text;
        Strings found;
    } cases[] = {
        {"ca", {}}, {"cAm", {"Camel"}}, {"ANI", {"Cat", "Camel", "Dog"}}, {"cat", {"Cat"}}, {"bird", {}},
    };
    for (const auto& c : cases) {
        searchPanel->OnTextEnter(c.text);
        engine.RunFrame();
        EXPECT_EQ(Titles(search), c.found) << c.text;
    }
}

TEST_F(CatalogueNavigationTest, AnEmptyShelfSaysWhyAndNewShowsTheNewestPagesWhenNothingCameThisWeek) {
    const long long now = FreshSecond();
    // Takes an age in days: 60 and 30 days both lie well outside the week that New looks at, so
    // this catalogue has nothing new.
    const auto date = [now](long long days) { return R"("UploadDate":")" + std::to_string(now - days * 86400) + R"(",)"; };
    CategorySystemInfo* system = MakeCatalogue(R"({"Collections":[)" + Entry("Older", date(60)) + "," +
                                               Entry("Old", date(30)) + "," + Entry("Undated", "") + "]}");
    // The fixture's plain sub-level panel has no note, so the app's own panel takes its place.
    // This must come after MakeCatalogue, which sets the plain template, and before the first
    // press. The search panel gets its note by hand for the same reason.
    system->SubCategoryPanelTemplate = *engine::Resources::Load("Catalogue/SubLevelPanel");
    scenes::AddEmptyShelfNote(&search->GetSceneObject());
    auto note = [](UIPanel& shelf) { return EmptyShelfNote::In(shelf.GetSceneObject()); };

    // The press numbers are 0 for New and 2 for favourites. New falls back to older pages, latest
    // first and without the undated one, and still shows its note; so a note can stand beside
    // tiles.
    const struct {
        int press;
        Strings tiles;
        std::string hint;
    } filters[] = {
        {0, {"Old", "Older"}, "nothing new this week"},
        {2, {}, "Tap a heart on a picture to keep it here!"},
    };
    for (const auto& c : filters) {
        SCOPED_TRACE(c.hint);
        if (c.press == 0) bar->PressNew();
        if (c.press == 2) bar->PressFav();
        engine.RunForSeconds(1);
        ASSERT_TRUE(system->SubLevelContent);
        EXPECT_EQ(Titles(system->SubLevelContent), c.tiles);
        ASSERT_NE(note(*system->SubLevelContent), nullptr);
        EXPECT_TRUE(note(*system->SubLevelContent)->IsShown());
        EXPECT_EQ(note(*system->SubLevelContent)->Hint(), c.hint);
        system->ViewController().Back();
        Settle();
    }

    // A favourite fills the shelf, and it says nothing.
    system->AddFavoriteTag(system->AllItems[0]);
    bar->PressFav();
    engine.RunForSeconds(1);
    EXPECT_FALSE(note(*system->SubLevelContent)->IsShown());
    system->ViewController().Back();
    Settle();

    bar->SearchButton->onClick.Invoke();
    Settle();
    // "old" is a prefix of the tags of "Old" and "Older", so the note goes away. An empty word
    // counts as no search and shows no note either.
    const struct {
        std::string text;
        bool noted;
    } words[] = {{"zebra", true}, {"old", false}, {"", false}};
    for (const auto& w : words) {
        searchPanel->OnTextEnter(w.text);
        engine.RunFrame();
        EXPECT_EQ(note(*search)->IsShown(), w.noted) << w.text;
    }
    // Entered again because the last word of the table has hidden the note.
    searchPanel->OnTextEnter("zebra");
    EXPECT_EQ(note(*search)->Hint(), "No pictures for that word. Try another one!");
}

TEST_F(CatalogueNavigationTest, TheBundledSampleServedLongAfterItWasDrawnHasItsNewestPagesUnderNew) {
    // Drawn 400 days ago, with a page from that day, one from five days before it and one from a month before.
    const long long now = FreshSecond();
    const long long drawn = now - 400 * 86400;
    const auto date = [drawn](long long days) { return R"("UploadDate":")" + std::to_string(drawn - days * 86400) + R"(",)"; };
    const std::string document = R"({"Collections":[)" + Entry("Newest", date(0)) + "," + Entry("Recent", date(5)) + "," +
                                 Entry("Month", date(30)) + "]}";
    // Moving the dates brings "Newest" up to the serving day and keeps the gaps: "Recent" is then
    // about 5 days old and inside the week, "Month" about 30 days old and outside it. Unmoved, the
    // three would be at least 400 days old.
    CategorySystemInfo* system = MakeCatalogue(MoveUploadDatesToServingDay(document, now));
    bar->PressNew();
    engine.RunForSeconds(1);
    ASSERT_TRUE(system->SubLevelContent);
    EXPECT_EQ(Titles(system->SubLevelContent), (Strings{"Newest", "Recent"}));
    // The plain panel used here carries no note, so a null result also means that New says
    // nothing.
    const EmptyShelfNote* note = EmptyShelfNote::In(system->SubLevelContent->GetSceneObject());
    EXPECT_TRUE(note == nullptr || !note->IsShown()) << "New says nothing when it has new pages";
}

}  // namespace
}  // namespace wobblo
