/*
 * Loads one stored catalogue, keeps its flat lists and fills panels with tiles for its levels.
 * Creation reads the document and starts PopulateCategory, which sets the lists and then the
 * favourites, since these are picked from AllItems. Root and sub-levels meet in FillLevel, which
 * makes a new panel if asked, activates it and binds the tiles through CreateAndFill or an
 * override component. Tiles send their clicks back to this class. Favourites live both in
 * FavoriteItems and in the saved data, and the two have to change together.
 */
#include "app/catalogue/CategorySystemInfo.hpp"

#include "app/localization/LocalizedText.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/catalogue/CategoryPopulateOverride.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIViewController.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {
void RefreshList(const engine::Ref<UIPanel>& panel) {
    if (panel && panel->ContentHolder) panel->ContentHolder->Refresh();
}
}  // namespace

void CategorySystemInfo::OnCreate() { GetCategoryDetails(); }

// An open sub-level is refreshed in preference to the root level.
void CategorySystemInfo::OnEnable() { RefreshList(SubLevelContent ? SubLevelContent : CategoryContent); }

// Adds a controller to the root object when it has none, so the returned reference has something
// to refer to.
UIViewController& CategorySystemInfo::ViewController() {
    if (!_viewController) {
        engine::SceneObject* root = GetSceneObject().GetRoot();
        auto* controller = root->GetComponent<UIViewController>();
        _viewController = controller != nullptr ? controller : root->AddComponent<UIViewController>();
    }
    return *_viewController;
}

void CategorySystemInfo::GetCategoryDetails() {
    // The start-up's picture stage has usually read it already; the records share its document.
    _catalogue = CatalogueStore::Get(ConfigDataName);
    // Copying the collection is cheap, as its root level shares the parsed document.
    _categoryCollection = _catalogue ? std::optional<CategoryCollection>(_catalogue->collection) : std::nullopt;
    // A catalogue that is missing or unreadable shows as an empty one rather than no screen at all.
    if (!_categoryCollection) engine::Log::Warning("No catalogue named " + ConfigDataName);
    // An empty array stands in for a missing catalogue, so the base view is still activated below,
    // with no tiles to fill.
    _categories = _categoryCollection ? _categoryCollection->Collections : SharedJson(Json::array());
    AddDataToUI(_categories);
}

void CategorySystemInfo::AddDataToUI(const SharedJson& categories) {
    if (CategoryRoot && CategoryContent) ViewController().Activate(CategoryContent.Get(), UIType::BaseView);
    StartTask(PopulateCategory(categories, false));
}

// The nodes are taken by value because the task outlives the call that started it; a reference
// could dangle after the first wait.
engine::Task CategorySystemInfo::PopulateCategory(SharedJson inJData, bool updateInBg) {
    co_await engine::WaitForEndOfFrame();
    // An empty level ends here, before the lists are set, so CallBackOnInitialize and
    // CallBackOnPopulate don't fire for it.
    if (!inJData.is_array() || inJData.empty()) {
        co_await engine::WaitForEndOfFrame();
        co_return;
    }
    // The stored catalogue's own root level shares the lists the store built; any other is listed here.
    const SharedJson& stored = _catalogue ? _catalogue->collection.Collections : SharedJson();
    // Compares which node it is, not what it contains, so no walk through the document is needed.
    const bool fromStore = _catalogue && inJData.SameNode(stored);
    // The first form shares ownership of the whole catalogue while pointing at the lists inside
    // it. They stay alive even if _catalogue is later replaced.
    std::shared_ptr<const CatalogueLists> lists =
        fromStore ? std::shared_ptr<const CatalogueLists>(_catalogue, &_catalogue->lists)
                  : std::make_shared<const CatalogueLists>(CatalogueLists::Build(inJData));
    // The same kind of pointer again: each list keeps the complete set of lists alive, and no
    // record is copied. The waits between these steps spread the work over several frames.
    AllCategories = SharedList<Category>(std::shared_ptr<const std::vector<Category>>(lists, &lists->AllCategories));
    AllItems = SharedList<Item>(std::shared_ptr<const std::vector<Item>>(lists, &lists->AllItems));
    co_await engine::WaitForEndOfFrame();
    AllFreeItems = SharedList<Item>(std::shared_ptr<const std::vector<Item>>(lists, &lists->AllFreeItems));
    co_await engine::WaitForEndOfFrame();
    // Needs AllItems from above, and has to come before the check for the "Favorites" node below.
    InitFavoriteItems();
    CallBackOnInitialize.Invoke();
    std::vector<Category> categories;
    std::vector<Item> items;
    // The "Favorites" node goes in front of the root nodes, and categories lead a level, so it
    // leads the categories.
    if (HasFavoriteCategory && !FavoriteItems.empty()) categories.emplace_back("Favorites", FavIconLink, nullptr);
    // Appends, so a "Favorites" node already in the vector stays first.
    AppendNodesIn(inJData, &categories, &items);
    co_await FillLevel(LevelNodes(std::move(categories), std::move(items), ItemPosFromJson), false, "", false,
                       std::nullopt, updateInBg);
    co_await engine::WaitForEndOfFrame();
}

engine::Task CategorySystemInfo::PopulateContents(SharedJson inJData, bool subLevel, std::string parentName,
                                                  bool createNewPanel, std::optional<Category> parentData,
                                                  engine::Ref<ThumbnailHelper> parentThumbnail, bool updateInBg) {
    if (inJData.is_null()) {
        // Without children there is no level to open, so the parent itself is treated as clicked;
        // with no parent either, nothing happens.
        if (parentData) OnClick(parentData->ToJson(), parentThumbnail.Get());
        co_return;
    }
    co_await FillLevel(LevelNodes(inJData, ItemPosFromJson), subLevel, std::move(parentName), createNewPanel,
                       std::move(parentData), updateInBg);
}

engine::Task CategorySystemInfo::FillLevel(LevelNodeList level, bool subLevel, std::string parentName,
                                           bool createNewPanel, std::optional<Category> parentData, bool updateInBg) {
    CurrentParent = parentData;
    // The panel has to be made before the holder is chosen, because CreateSubPanel is what points
    // SubLevelContent at the new copy. A parent's name wins over parentName: New passes no parent
    // and gets "New Arrivals".
    if (createNewPanel) CreateSubPanel(parentData ? parentData->Name : parentName);
    engine::Ref<UIPanel> holder = subLevel ? SubLevelContent : CategoryContent;
    co_await engine::WaitForEndOfFrame();

    // Returns without stopping the loader, so a caller that started it has to stop it itself.
    if (!holder) co_return;
    // The view controller ignores a panel that is already on top, so the root, as the base view,
    // is neither pushed again nor does it start the loader.
    if (!updateInBg) ViewController().Activate(holder.Get(), UIType::NormalView, UILoader::StartShared);
    // The same flag picks the template here and the way a cell is bound in CreateAndFill; the two
    // have to agree, or the binder looks for a tile component the cell lacks.
    const engine::Template& thumbnailTemplate = ContainsOnlyItems ? ItemTemplate : HybridTemplate;
    if (auto* populateOverride = GetComponent<CategoryPopulateOverride>())
        populateOverride->OverridevoidCreateAndFill(*holder, thumbnailTemplate, level, ContainsOnlyItems);
    else
        CreateAndFill(*holder, thumbnailTemplate, level, ContainsOnlyItems);
    CallBackOnPopulate.Invoke();
    // Leaves the loader up for another half second after the tiles are bound.
    co_await engine::WaitForSeconds(0.5f);
    UILoader::ForceStopShared();
}

void CategorySystemInfo::CreateAndFill(UIPanel& panelContainer, const engine::Template& thumbnailTemplate,
                                       const LevelNodeList& jData, bool containsOnlyItems) {
    UIScrollable* list = panelContainer.ContentHolder.Get();
    if (list == nullptr) return;
    // The binder and the click actions can run long after this call, so they hold a checked
    // reference in place of a bare this.
    engine::Ref<CategorySystemInfo> self(this);
    list->SetTemplate(thumbnailTemplate);
    list->SetData(LevelNodeList(jData));
    // The tiles read the records the level was made of; a node's JSON is written only for the
    // handlers that ask for it.
    list->SetFunction([self, containsOnlyItems](const ListData& collection, int index, engine::SceneObject& cell) {
        if (!self) return;
        const LevelNodeList& nodes = collection.As<LevelNodeList>();
        const auto at = static_cast<std::size_t>(index);
        auto* hybrid = cell.GetComponent<ThumbnailHybrid>();
        std::optional<Category> category = nodes.CategoryAt(at);
        std::optional<Item> item = nodes.ItemAt(at);
        // This test and the one for items are independent. A node that reads as both is bound as
        // an item last, and its click passes both records on. A category on a cell without the
        // hybrid component is left unbound.
        if (category && hybrid != nullptr) {
            ThumbnailHelper* tile = hybrid->SetThumbnailType(ThumbnailTypes::Category);
            if (tile == nullptr) return;
            tile->SetContentType(ThumbnailTypes::Category, "");
            engine::Ref<ThumbnailHelper> tileRef(tile);
            tile->SetDetails(category->Name, category->Thumbnail, {}, [self, category = *category, tileRef] {
                if (!self || !tileRef) return;
                // The logging hook is optional, and calling an empty std::function would throw.
                if (self->LogDrawingCategory) self->LogDrawingCategory(category.Name);
                self->OnCategoryItemClicked(category, *tileRef);
            });
        }
        if (item) {
            // In a level of items only, the cell carries the tile itself; in a mixed level the
            // hybrid component switches the cell to its item tile.
            ThumbnailHelper* tile = containsOnlyItems     ? cell.GetComponent<ThumbnailHelper>()
                                    : hybrid != nullptr ? hybrid->SetThumbnailType(ThumbnailTypes::Item)
                                                        : nullptr;
            if (tile == nullptr) return;
            tile->SetContentType(ThumbnailTypes::Item, item->ContentType);
            engine::Ref<ThumbnailHelper> tileRef(tile);
            tile->SetDetails(
                item->Name, item->Thumbnail,
                [self, item = *item, tileRef] {
                    if (self && tileRef) self->OnInitialize(item, *tileRef);
                },
                [self, category, item = *item, tileRef] {
                    if (!self || !tileRef) return;
                    // A handler may destroy the tile and this action with it: the click reads copies.
                    const std::optional<Category> clickedCategory = category;
                    const Item clickedItem = item;
                    // Both pointers aim at the local copies above, so they are valid only for the
                    // length of this call.
                    self->RouteClick(clickedCategory ? &*clickedCategory : nullptr, &clickedItem, tileRef.Get());
                });
        }
    });
    // Comes last, once the template, the data and the binder are in place.
    list->Initialize();
}

void CategorySystemInfo::CreateSubPanel(const std::string& panelName) {
    // Without a navigation bar the panel goes under this component's own object.
    engine::SceneObject* parent = CategoryRoot ? &CategoryRoot->GetSceneObject() : &GetSceneObject();
    engine::SceneObject* copy = SubCategoryPanelTemplate.Instantiate(parent);
    if (copy == nullptr) return;
    copy->SetActive(true);
    auto* panel = copy->GetComponent<UIPanel>();
    if (panel == nullptr) return;

    // FillLevel reads this right after the call to find the panel it should fill.
    SubLevelContent = panel;
    // UI positions count from the screen's corner, so "at the origin" means at the parent's anchor.
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
    if (panel->PanelTitle) panel->PanelTitle->SetText(ContentText(panelName));
    panel->CallBackOnActivate.RemoveAllListeners();
    panel->CallBackOnDeactivate.RemoveAllListeners();

    engine::Ref<CategorySystemInfo> self(this);
    panel->CallBackOnReadyToDeactivate.AddListener([self] {
        // Saves before the check on self, so the data is written even when the category system is
        // already gone.
        LocalDataManager::Save();
        if (!self) return;
        // Hearts may have changed in the sub-level, so the favourites are rebuilt and the root
        // list is refreshed before it shows again.
        self->InitFavoriteItems();
        RefreshList(self->CategoryContent);
    });
    panel->OnActivate.AddListener([] { BannerAdsManager::Instance().ShowBannerAd(BannerPos::BOTTOM); });
    panel->OnDeactivate.AddListener([] {
        engine::Log::Debug("HELLO FROM SUBLEVEL LISTETNER");
        BannerAdsManager::Instance().DestroyBannerAd();
    });
}

void CategorySystemInfo::InitFavoriteItems() {
    // Replaces the list outright, from the saved favourites and AllItems. Anything present only in
    // FavoriteItems is lost, which is why adding and removing also update the saved data.
    FavoriteItems = FavouritesInCatalogueOrder(AllItems, LocalDataManager::SaveData().FavoriteItems.FavItemList);
}

void CategorySystemInfo::AddFavoriteTag(const Item& item) {
    // An item is recognised by its UID, so a second tap on the same picture, or on a copy of its
    // record, adds nothing.
    for (const Item& favourite : FavoriteItems)
        if (favourite.UID == item.UID) return;
    FavoriteItems.push_back(item);
    LocalDataManager::SaveData().FavoriteItems.AddFav(item.UID);
    // Going from 0 to 1 favourite is when the root level gains its "Favorites" node, so it is
    // filled again in the background; from 1 to 2 the node is already there. The saved data has to
    // be updated first, because PopulateCategory rebuilds the favourites from it.
    if (FavoriteItems.size() == 1 && HasFavoriteCategory) StartTask(PopulateCategory(_categories, true));
}

void CategorySystemInfo::RemoveFavoriteTag(const Item& item) {
    engine::Log::Debug("Removing");
    auto found = std::find_if(FavoriteItems.begin(), FavoriteItems.end(),
                              [&item](const Item& favourite) { return favourite.UID == item.UID; });
    // An item that is no favourite leaves both the list and the saved data as they are.
    if (found == FavoriteItems.end()) return;
    FavoriteItems.erase(found);
    LocalDataManager::SaveData().FavoriteItems.RemoveFav(item.UID);
}

}  // namespace wobblo
