/*
 * Checks how a catalogue tree is flattened into lists and how one level is ordered for display.
 * Small builders make JSON nodes, the code under test turns them into records or a level list, and
 * two reducers shrink the result to identifiers or names so that a whole order is compared at
 * once. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "app/catalogue/CatalogueLists.hpp"

using namespace wobblo;
using Json = nlohmann::ordered_json;

namespace {

Json ItemNode(const std::string& uid, bool free, int position = 0) {
    return Json{{"Name", uid}, {"UID", uid}, {"IsFree", free}, {"PositionInList", position}, {"Data", Json::object()}};
}

Json CategoryNode(const std::string& name, Json children) {
    return Json{{"Name", name}, {"Thumbnail", name + ".png"}, {"CategoryData", std::move(children)}};
}

std::vector<std::string> Uids(const std::vector<Item>& items) {
    std::vector<std::string> uids;
    for (const Item& i : items) uids.push_back(i.UID);
    return uids;
}

std::vector<std::string> Names(const LevelNodeList& level) {
    std::vector<std::string> names;
    // Each node needs a string "Name": a lookup on a const node cannot add a missing key, and the
    // conversion to std::string throws for other types.
    for (const Json& node : level) names.push_back(node["Name"]);
    return names;
}

TEST(CatalogueLists, TwoLevelsOfCategoriesAndTheirItems) {
    const Json roots = Json::array({
        CategoryNode("Animals", Json::array({ItemNode("cat", true), CategoryNode("Sea", Json::array({ItemNode("fish", false),
                                                                                                      CategoryNode("Deep", Json::array({ItemNode("squid", true)}))}))})),
        CategoryNode("Vehicles", Json::array({ItemNode("car", false), ItemNode("cat", true)})),
        ItemNode("sun", true),
    });
    const CatalogueLists lists = CatalogueLists::Build(roots);
    std::vector<std::string> categories;
    for (const Category& c : lists.AllCategories) categories.push_back(c.Name);
    // Level by level: both root categories come before "Sea", and "Deep" on the third level is
    // missing. The items follow the same category order, with the root item "sun" last.
    EXPECT_EQ(categories, (std::vector<std::string>{"Animals", "Vehicles", "Sea"}));
    EXPECT_EQ(Uids(lists.AllItems), (std::vector<std::string>{"cat", "car", "cat", "fish", "sun"}))
        << "third-level items are left out; an item in two categories is there twice";
    EXPECT_EQ(Uids(lists.AllFreeItems), (std::vector<std::string>{"cat", "cat", "sun"}));
}

TEST(CatalogueLists, FavouritesFollowTheCatalogueOnceEach) {
    std::vector<Item> items;
    for (const char* uid : {"a", "b", "c", "b"}) items.push_back(*Item::FromJson(ItemNode(uid, false)));
    // The list holds "b" twice, yet it comes out once, at its first place.
    EXPECT_EQ(Uids(FavouritesInCatalogueOrder(items, {"c", "b", "gone"})), (std::vector<std::string>{"b", "c"}))
        << "catalogue order; an unknown identifier is ignored";
    EXPECT_TRUE(FavouritesInCatalogueOrder(items, {}).empty());
}

TEST(CatalogueLists, ALevelShowsCategoriesThenFreeThenOtherItems) {
    const Json nodes = Json::array({ItemNode("paid", false, 1), CategoryNode("Sub", Json::array()), ItemNode("free", true, 2),
                                    "stray", ItemNode("free2", true, 0)});
    EXPECT_EQ(Names(LevelNodes(nodes, false)), (std::vector<std::string>{"Sub", "free", "free2", "paid"}));
    // Position sorts only inside a group: free2 (0) now passes free (2), while paid (1) still
    // stays behind both.
    EXPECT_EQ(Names(LevelNodes(nodes, true)), (std::vector<std::string>{"Sub", "free2", "free", "paid"}));

    const Json same = Json::array({ItemNode("three", false, 3), ItemNode("oneA", false, 1), ItemNode("oneB", false, 1)});
    EXPECT_EQ(Names(LevelNodes(same, true)), (std::vector<std::string>{"oneA", "oneB", "three"})) << "a stable sort";
}

}  // namespace
