#include "app/catalogue/CatalogueLists.hpp"

#include <algorithm>
#include <iterator>

namespace wobblo {

using Json = nlohmann::ordered_json;

CatalogueLists CatalogueLists::Build(const Json& roots) {
    CatalogueLists lists;
    lists.AllCategories = CategoriesIn(roots);
    // Indexes rather than references: appending the second level may move the first.
    const std::size_t topCount = lists.AllCategories.size();
    for (std::size_t i = 0; i < topCount; ++i) {
        std::vector<Category> children = CategoriesIn(lists.AllCategories[i].CategoryData);
        lists.AllCategories.insert(lists.AllCategories.end(), std::make_move_iterator(children.begin()),
                                   std::make_move_iterator(children.end()));
    }
    auto append = [&lists](std::vector<Item> items) {
        lists.AllItems.insert(lists.AllItems.end(), std::make_move_iterator(items.begin()),
                              std::make_move_iterator(items.end()));
    };
    for (const Category& category : lists.AllCategories) append(ItemsIn(category.CategoryData));
    append(ItemsIn(roots));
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
    std::vector<Category> categories = CategoriesIn(nodes);
    std::vector<Item> items = ItemsIn(nodes);
    if (byPosition) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.PositionInList < b.PositionInList; });
    }
    std::stable_partition(items.begin(), items.end(), [](const Item& item) { return item.IsFree; });
    Json level = Json::array();
    level.get_ref<Json::array_t&>().reserve(categories.size() + items.size());
    // Each record was converted for this level alone, so it moves into its node.
    for (Category& category : categories) level.push_back(std::move(category).ToJson());
    for (Item& item : items) level.push_back(std::move(item).ToJson());
    return level;
}

}  // namespace wobblo
