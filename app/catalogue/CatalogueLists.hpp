#pragma once

#include <string>
#include <vector>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/LevelNodeList.hpp"
#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// The flat lists a catalogue's screens filter and search: every category of the first two levels,
// every item below them (an item in two categories is listed twice), the free ones, and the
// favourites in catalogue order.
struct CatalogueLists {
    std::vector<Category> AllCategories;
    std::vector<Item> AllItems;
    std::vector<Item> AllFreeItems;

    // From the root nodes: root categories, then the categories among their children; the items
    // among the children of all of those, then the root items.
    static CatalogueLists Build(const SharedJson& roots);
};

// The items whose UID is in `favouriteIds`, in the order of `items`, each identifier taken once.
std::vector<Item> FavouritesInCatalogueOrder(const std::vector<Item>& items, const std::vector<std::string>& favouriteIds);

// The nodes one level shows: its categories, then its free items, then the other items; with
// `byPosition` the items are first sorted (stably) by PositionInList.
LevelNodeList LevelNodes(const SharedJson& nodes, bool byPosition);
LevelNodeList LevelNodes(std::vector<Category> categories, std::vector<Item> items, bool byPosition);

}  // namespace wobblo
