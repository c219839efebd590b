/*
 * Builds a catalogue screen from a JSON document and checks the lists that CategorySystemInfo
 * makes of it, the tiles it shows and the favourites it keeps. MakeCatalogue stores the document,
 * assembles the screen, activates it and runs the engine for a second; Titles and Tiles then read
 * a panel back through its cells. Favourites live in the LocalDataManager save data, so a test
 * that wants some from the start must put them there before it calls MakeCatalogue.
 */
#include "app/catalogue/CategorySystemInfo.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/catalogue/ICategoryClickable.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIViewController.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "app/catalogue/CatalogueScreenFixture.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using Json = nlohmann::ordered_json;

// Root: two categories among two root items; "Apple" is in both categories; "Squid" is three
// levels down.
constexpr const char* kCatalogue = R"({"Collections":[
  {"Name":"Animals","Thumbnail":"t/animals.png","CategoryData":[
    {"Name":"Cat","UID":"cat","IsFree":true,"Data":{}},
    {"Name":"Sea","Thumbnail":"t/sea.png","CategoryData":[
      {"Name":"Fish","UID":"fish","Data":{}},
      {"Name":"Deep","CategoryData":[{"Name":"Squid","UID":"squid","Data":{}}]}]},
    {"Name":"Apple","UID":"apple","IsFree":true,"Data":{}}]},
  {"Name":"Lion","UID":"lion","Data":{}},
  {"Name":"Food","CategoryData":[
    {"Name":"Apple","UID":"apple","IsFree":true,"Data":{}},
    {"Name":"Cake","UID":"cake","Data":{}}]},
  {"Name":"Sun","UID":"sun","IsFree":true,"Data":{}}
]})";

// Stands in for a content type's tap handler. The system gets it as a component type, so the test
// never holds an instance; that is why the record of tapped titles is static.
struct TapRecorder : engine::Component, ICategoryClickable {
    static inline std::vector<std::string> taps;
    void OnClick(CategorySystemInfo&, ThumbnailHelper& clickedOn) override {
        taps.push_back(clickedOn.TitleText->GetText());
    }
};

std::vector<std::string> Names(const std::vector<Item>& items) {
    std::vector<std::string> names;
    for (const Item& item : items) names.push_back(item.Name);
    return names;
}

class CategorySystemTest : public testsupport::CatalogueScreenTest {
protected:
    CategorySystemTest() : CatalogueScreenTest("wobblo-catalogue") {
        FindDocuments();
        // The static list outlives a test, so it is emptied here to keep one test's taps out of
        // the next.
        TapRecorder::taps.clear();
    }

    // The catalogue screen: the navigation bar, the root panel and the category system on the
    // root object, reading `document` stored under a name of its own.
    CategorySystemInfo* MakeCatalogue(const std::string& document, bool hasFavoriteCategory = false,
                                      bool itemPosFromJson = false) {
        // The counter is raised first, so names run Book1, Book2 and so on, and a test that builds
        // several screens never reads an earlier document.
        const std::string name = "Book" + std::to_string(++_documents);
        StoreDocument(name, document);
        NewScreen();
        auto* system = MakeScreen(name, MakePanel("Nav", screen, true));
        // The options, templates and content types go in before the activation below, so that they
        // are in place for the first build.
        system->HasFavoriteCategory = hasFavoriteCategory;
        system->ItemPosFromJson = itemPosFromJson;
        system->FavIconLink = "t/heart.png";
        system->HybridTemplate = HybridTemplate(false);
        system->SupportedContentTypes.push_back(
            ContentType{.Name = "Favorites", .ActionOnClick = ComponentType::Of<TapRecorder>()});
        screen->SetActive(true);
        engine.RunForSeconds(1);
        return system;
    }

    // The tiles a panel shows, top first.
    static std::vector<ThumbnailHelper*> Tiles(const engine::Ref<UIPanel>& panel) {
        std::vector<ThumbnailHelper*> tiles;
        // A cell whose hybrid has no current tile returns null here and is skipped, so indices
        // into the result count tiles, not cells.
        for (const auto& cell : panel->ContentHolder->GetContents())
            if (ThumbnailHelper* tile = cell->GetSceneObject().GetComponent<ThumbnailHybrid>()->GetThumbnailHelper())
                tiles.push_back(tile);
        return tiles;
    }
    static std::vector<std::string> Titles(const engine::Ref<UIPanel>& panel) {
        std::vector<std::string> titles;
        for (ThumbnailHelper* tile : Tiles(panel)) titles.push_back(tile->TitleText->GetText());
        return titles;
    }
    // What the next run would read.
    static std::vector<std::string> StoredFavourites() {
        // Load is used instead of SaveData() because the latter also shows changes that have not
        // been written yet. An empty result means either that nothing is stored or that the stored
        // list is empty.
        std::optional<LocalSaveData> stored = LocalDataManager::Load();
        return stored ? stored->FavoriteItems.FavItemList : std::vector<std::string>{};
    }
    // Fires the button's event directly, without any pointer input. The tile must carry a Button,
    // as the lookup is not checked.
    static void Tap(ThumbnailHelper* tile) { tile->GetComponent<engine::Button>()->onClick.Invoke(); }

    int _documents = 0;
};

using Strings = std::vector<std::string>;

TEST_F(CategorySystemTest, BuildListsTwoCategoryLevelsAndShowsCategoriesThenFreeThenOtherItems) {
    CategorySystemInfo* system = MakeCatalogue(kCatalogue);

    std::vector<std::string> categories;
    for (const Category& category : system->AllCategories) categories.push_back(category.Name);
    // Root categories come first, then those one level down. "Deep" sits on the third level and is
    // left out, and so is its item Squid in the list below.
    EXPECT_EQ(categories, (Strings{"Animals", "Food", "Sea"}));
    // Items follow the order of the categories above: Cat and Apple from Animals, Apple and Cake
    // from Food, Fish from Sea, then the root's own Lion and Sun. Apple appears twice because each
    // category contributes its own copy.
    EXPECT_EQ(Names(system->AllItems), (Strings{"Cat", "Apple", "Apple", "Cake", "Fish", "Lion", "Sun"}));
    EXPECT_EQ(Names(system->AllFreeItems), (Strings{"Cat", "Apple", "Apple", "Sun"}));
    // Sun is free and so moves ahead of Lion, although Lion comes first in the document.
    EXPECT_EQ(Titles(system->CategoryContent), (Strings{"Animals", "Food", "Sun", "Lion"}));
    EXPECT_EQ(Tiles(system->CategoryContent)[0]->ThumbnailType(), ThumbnailTypes::Category);
    EXPECT_EQ(Tiles(system->CategoryContent)[2]->ThumbnailType(), ThumbnailTypes::Item);
}

TEST_F(CategorySystemTest, ItemsOfALevelFollowTheirPositionsStablyWhenAsked) {
    const std::string document = R"({"Collections":[
        {"Name":"Three","UID":"3","PositionInList":3,"Data":{}},
        {"Name":"OneA","UID":"1a","PositionInList":1,"Data":{}},
        {"Name":"Free","UID":"f","PositionInList":9,"IsFree":true,"Data":{}},
        {"Name":"OneB","UID":"1b","PositionInList":1,"Data":{}}]})";
    // Being free outranks the position: Free has position 9 and still leads. OneA and OneB share
    // position 1 and keep their document order; without sorting, Three stays ahead of both.
    const struct {
        bool byPosition;
        Strings shown;
    } cases[] = {
        {true, {"Free", "OneA", "OneB", "Three"}},
        {false, {"Free", "Three", "OneA", "OneB"}},
    };
    for (const auto& c : cases) {
        CategorySystemInfo* system = MakeCatalogue(document, false, c.byPosition);
        EXPECT_EQ(Titles(system->CategoryContent), c.shown) << "by position " << c.byPosition;
        // The old screen is destroyed and given a frame to go away, so the next case starts
        // without it.
        engine::Destroy(screen);
        engine.RunFrame();
    }
}

TEST_F(CategorySystemTest, FavouritesFollowTheCatalogueOnceEachAndUnknownIdsStayStored) {
    LocalDataManager::SaveData().FavoriteItems.FavItemList = {"cake", "ghost", "apple"};
    CategorySystemInfo* system = MakeCatalogue(kCatalogue);

    // The stored order is cake, then apple, but the catalogue's order wins. Apple is listed once
    // despite its two entries in AllItems, and "ghost" matches no item, so it is missing here
    // while its id stays in the save data.
    EXPECT_EQ(Names(system->FavoriteItems), (Strings{"Apple", "Cake"}));
    EXPECT_EQ(std::ranges::count(Names(system->AllItems), "Apple"), 2);
    EXPECT_EQ(LocalDataManager::SaveData().FavoriteItems.FavItemList, (Strings{"cake", "ghost", "apple"}));
}

TEST_F(CategorySystemTest, TheFavoritesCategoryAppearsWithTheFirstFavouriteAndStaysUntilTheNextBuild) {
    CategorySystemInfo* system = MakeCatalogue(kCatalogue, true);
    ASSERT_EQ(Titles(system->CategoryContent)[0], "Animals");
    // Index 5 is Lion, after Cat, Apple, Apple, Cake and Fish. It is copied so that it stays valid
    // whatever happens to the list while favourites change.
    const Item lion = system->AllItems[5];

    system->AddFavoriteTag(lion);
    // Adding the same item again must change nothing: the saved list below holds "lion" once.
    system->AddFavoriteTag(lion);
    engine.RunForSeconds(1);
    EXPECT_EQ(Titles(system->CategoryContent), (Strings{"Favorites", "Animals", "Food", "Sun", "Lion"}));
    EXPECT_EQ(Names(system->AllFreeItems), (Strings{"Cat", "Apple", "Apple", "Sun"}));
    EXPECT_EQ(LocalDataManager::SaveData().FavoriteItems.FavItemList, (Strings{"lion"}));

    system->RemoveFavoriteTag(lion);
    engine.RunForSeconds(1);
    EXPECT_TRUE(system->FavoriteItems.empty());
    EXPECT_TRUE(LocalDataManager::SaveData().FavoriteItems.FavItemList.empty());
    // Both favourite lists are empty by now, yet the tile remains at the top.
    EXPECT_EQ(Titles(system->CategoryContent)[0], "Favorites");

    // A category without children goes to the handler of the content type named like it.
    Tap(Tiles(system->CategoryContent)[0]);
    engine.RunForSeconds(1);
    EXPECT_EQ(TapRecorder::taps, (Strings{"Favorites"}));
}

TEST_F(CategorySystemTest, ATappedCategoryOpensASubLevelWhoseClosingSavesAndRefreshesTheRoot) {
    CategorySystemInfo* system = MakeCatalogue(kCatalogue);
    Tap(Tiles(system->CategoryContent)[0]);
    engine.RunForSeconds(1);

    ASSERT_TRUE(system->SubLevelContent);
    EXPECT_EQ(system->SubLevelContent->PanelTitle->GetText(), "Animals");
    // The order within a sub-level is that of the root: the category Sea first, then the free
    // items in document order.
    EXPECT_EQ(Titles(system->SubLevelContent), (Strings{"Sea", "Cat", "Apple"}));
    ASSERT_TRUE(system->CurrentParent.has_value());
    EXPECT_EQ(system->CurrentParent->Name, "Animals");

    system->AddFavoriteTag(system->AllItems[0]);
    // A marker: if closing the sub-level did not refresh the root panel, this text would still be
    // there at the end.
    Tiles(system->CategoryContent)[0]->TitleText->SetText("stale");
    // The new favourite is only in memory so far; nothing is written until the sub-level closes.
    EXPECT_TRUE(StoredFavourites().empty());

    system->ViewController().Back();
    engine.RunForSeconds(1);
    EXPECT_EQ(StoredFavourites(), (Strings{"cat"}));
    EXPECT_EQ(Titles(system->CategoryContent)[0], "Animals");
    EXPECT_EQ(Names(system->FavoriteItems), (Strings{"Cat"}));
}

}  // namespace
}  // namespace wobblo
