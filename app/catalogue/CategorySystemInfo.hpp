#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/ContentType.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/LevelNodeList.hpp"
#include "app/catalogue/SharedJson.hpp"
#include "app/catalogue/SharedList.hpp"
#include "app/core/ContentServer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"

namespace wobblo {

class AudioController;
class ThumbnailHelper;
class UIPanel;
class UIViewController;

// The engine of one catalogue: reads the document named ConfigDataName, builds the flat lists the
// navigation and search work on, fills the root level into CategoryContent and opens each
// sub-level in a new panel copied from SubCategoryPanelTemplate.
class CategorySystemInfo : public engine::Component {
public:
    // Plays the tile sounds by tag ("OnClick", "OnArrow").
    engine::Ref<wobblo::AudioController> AudioController;
    // The navigation bar; sub-level panels are created under its object.
    engine::Ref<UIPanel> CategoryRoot;
    engine::Ref<UIPanel> CategoryContent;
    engine::Ref<UIPanel> SubLevelContent;
    engine::Template ItemTemplate;
    engine::Template HybridTemplate;
    engine::Template SubCategoryPanelTemplate;
    std::string ConfigDataName;
    bool ContainsOnlyItems = false;
    bool HasFavoriteCategory = false;
    std::string FavIconLink = ContentServer::Origin() + "/zp/coloring/Icons/favorites.png";
    std::optional<Category> CurrentParent;
    bool ItemPosFromJson = false;
    std::vector<ContentType> SupportedContentTypes;
    engine::Event<> CallBackOnInitialize;
    engine::Event<> CallBackOnPopulate;
    // Shared with the catalogue store, which built them once for the whole run.
    SharedList<Category> AllCategories;
    SharedList<Item> AllFreeItems;
    SharedList<Item> AllItems;
    std::vector<Item> FavoriteItems;
    std::function<void(const std::string& categoryName)> LogDrawingCategory;

    void GetCategoryDetails();
    // Nodes are shared and never changed, so a copy of them costs a reference count.
    void AddDataToUI(const SharedJson& categories);
    engine::Task PopulateCategory(SharedJson inJData, bool updateInBg);
    // A null inJData is a parent without children: its node goes to OnClick instead.
    engine::Task PopulateContents(SharedJson inJData, bool subLevel, std::string parentName, bool createNewPanel,
                                  std::optional<Category> parentData, engine::Ref<ThumbnailHelper> parentThumbnail,
                                  bool updateInBg);
    void CreateAndFill(UIPanel& panelContainer, const engine::Template& thumbnailTemplate, const LevelNodeList& jData,
                       bool containsOnlyItems);
    void CreateSubPanel(const std::string& panelName);
    void InitFavoriteItems();
    void AddFavoriteTag(const Item& item);
    void RemoveFavoriteTag(const Item& item);

    void OnInitialize(const Item& item, ThumbnailHelper& thumbnail);
    void OnCategoryItemClicked(const Category& catObj, ThumbnailHelper& tHelper);
    void OnClick(const nlohmann::ordered_json& jData, ThumbnailHelper* thumbnail);

    UIViewController& ViewController();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    // Steps 2 to 10 of PopulateContents, from the level's nodes in the order they show.
    engine::Task FillLevel(LevelNodeList level, bool subLevel, std::string parentName, bool createNewPanel,
                           std::optional<Category> parentData, bool updateInBg);
    // What OnClick does once the node is read as a category and as an item.
    void RouteClick(const Category* category, const Item* item, ThumbnailHelper* thumbnail);

    std::optional<CategoryCollection> _categoryCollection;
    // The stored catalogue _categories come from, whose lists the population shares instead of
    // building them again; none when there is no stored catalogue.
    std::shared_ptr<const CatalogueStore::Catalogue> _catalogue;
    SharedJson _categories = nlohmann::ordered_json::array();
    engine::Ref<UIViewController> _viewController;
};

}  // namespace wobblo
