#include "app/catalogue/CatalogueLists.hpp"

#include <algorithm>

namespace wobblo {

using Json = nlohmann::ordered_json;

CatalogueLists CatalogueLists::Build(const Json& roots) {
    CatalogueLists lists;
    const std::vector<Category> top = CategoriesIn(roots);
    lists.AllCategories = top;
    for (const Category& category : top)
        for (Category& child : CategoriesIn(category.CategoryData)) lists.AllCategories.push_back(std::move(child));
    for (const Category& category : lists.AllCategories)
        for (Item& item : ItemsIn(category.CategoryData)) lists.AllItems.push_back(std::move(item));
    for (Item& item : ItemsIn(roots)) lists.AllItems.push_back(std::move(item));
    for (const Item& item : lists.AllItems)
        if (item.IsFree) lists.AllFreeItems.push_back(item);
    return lists;
}

std::vector<Item> FavouritesInCatalogueOrder(const std::vector<Item>& items, const std::vector<std::string>& favouriteIds) {
    std::vector<std::string> remaining = favouriteIds;
    std::vector<Item> favourites;
    for (const Item& item : items) {
        if (remaining.empty()) break;
        auto match = std::find(remaining.begin(), remaining.end(), item.UID);
        if (match == remaining.end()) continue;
        favourites.push_back(item);
        remaining.erase(match);
    }
    return favourites;
}

Json LevelNodes(const Json& nodes, bool byPosition) {
    Json level = Json::array();
    for (const Category& category : CategoriesIn(nodes)) level.push_back(category.ToJson());
    std::vector<Item> items = ItemsIn(nodes);
    if (byPosition) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.PositionInList < b.PositionInList; });
    }
    for (const Item& item : items)
        if (item.IsFree) level.push_back(item.ToJson());
    for (const Item& item : items)
        if (!item.IsFree) level.push_back(item.ToJson());
    return level;
}

}  // namespace wobblo
