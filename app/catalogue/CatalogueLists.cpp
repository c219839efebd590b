/*
 * Flattens the catalogue's node tree into category and item lists, and orders items for display.
 * Build reads two levels of categories through AppendNodesIn, growing AllCategories while walking
 * it by index, so the top categories stay in front and the second level follows them. The free
 * list is copied out last, once AllItems is complete. LevelNodes reads a single level the same way
 * and then arranges its items.
 */
#include "app/catalogue/CatalogueLists.hpp"

#include <algorithm>
#include <iterator>

namespace wobblo {

CatalogueLists CatalogueLists::Build(const SharedJson& roots) {
    CatalogueLists lists;
    std::vector<Item> rootItems;
    AppendNodesIn(roots, &lists.AllCategories, &rootItems);
    // Each top category's children give the second level and the first items, in one pass; the
    // children are copied out first (a reference count) because the list they sit in grows.
    const std::size_t topCount = lists.AllCategories.size();
    std::size_t children = 0;
    // Counts sub-categories as well as items, so the reserve is an upper bound rather than an
    // exact size.
    for (std::size_t i = 0; i < topCount; ++i) children += lists.AllCategories[i].CategoryData.size();
    lists.AllItems.reserve(children);
    for (std::size_t i = 0; i < topCount; ++i) {
        const SharedJson nodes = lists.AllCategories[i].CategoryData;
        AppendNodesIn(nodes, &lists.AllCategories, &lists.AllItems);
    }
    std::size_t below = rootItems.size();
    for (std::size_t i = topCount; i < lists.AllCategories.size(); ++i) below += lists.AllCategories[i].CategoryData.size();
    lists.AllItems.reserve(lists.AllItems.size() + below);
    // Null for the categories ends the descent here, and keeps AllCategories from growing while
    // its elements are read by reference.
    for (std::size_t i = topCount; i < lists.AllCategories.size(); ++i)
        AppendNodesIn(lists.AllCategories[i].CategoryData, nullptr, &lists.AllItems);
    lists.AllItems.insert(lists.AllItems.end(), std::make_move_iterator(rootItems.begin()),
                          std::make_move_iterator(rootItems.end()));
    const auto freeCount =
        std::count_if(lists.AllItems.begin(), lists.AllItems.end(), [](const Item& item) { return item.IsFree; });
    lists.AllFreeItems.reserve(static_cast<std::size_t>(freeCount));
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
        // An identifier is used up by its first match: ids {b, a} over items a, a, b give a, b.
        remaining.erase(match);
    }
    return favourites;
}

LevelNodeList LevelNodes(const SharedJson& nodes, bool byPosition) {
    std::vector<Category> categories;
    std::vector<Item> items;
    AppendNodesIn(nodes, &categories, &items);
    return LevelNodes(std::move(categories), std::move(items), byPosition);
}

LevelNodeList LevelNodes(std::vector<Category> categories, std::vector<Item> items, bool byPosition) {
    if (byPosition) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.PositionInList < b.PositionInList; });
    }
    // Runs after the sort and keeps its order on both sides: free at 3, paid at 1, free at 2
    // become 2, 3, 1.
    std::stable_partition(items.begin(), items.end(), [](const Item& item) { return item.IsFree; });
    return LevelNodeList(std::move(categories), std::move(items));
}

}  // namespace wobblo
