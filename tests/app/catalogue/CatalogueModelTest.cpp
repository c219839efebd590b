#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"

using namespace wobblo;
using Json = nlohmann::ordered_json;

namespace {

TEST(CatalogueNodes, EachNodeIsAnItemACategoryOrNothing) {
    struct Case {
        const char* node;
        bool item;
        bool category;
    };
    const Case cases[] = {
        {R"({"Name": "Cat", "Thumbnail": "t.png", "Data": {"Outline": "o.png"}})", true, false},
        {R"({"Name": "Animals", "Thumbnail": "a.png", "CategoryData": []})", false, true},
        {R"({"Name": "Animals", "Data": [{"Name": "x"}]})", false, true},
        {R"({"Name": "Animals"})", false, true},
        {R"({})", false, false},
        {R"("just text")", false, false},
        {R"(42)", false, false},
        {R"([1, 2])", false, false},
        {R"({"Name": 7, "Thumbnail": "a.png"})", false, false},
        {R"({"Name": "Cat", "Data": {}, "IsFree": "yes"})", false, false},
        {R"({"Name": "Cat", "Data": {}, "Tags": null})", true, false},
    };
    for (const Case& c : cases) {
        const Json node = Json::parse(c.node);
        EXPECT_EQ(Item::FromJson(node).has_value(), c.item) << c.node;
        EXPECT_EQ(Category::FromJson(node).has_value(), c.category) << c.node;
    }
}

TEST(CatalogueNodes, FieldsConvertFromTheirJsonTypesAndAnyLetterCase) {
    auto item = Item::FromJson(Json::parse(R"({"name": "Kitty", "THUMBNAIL": "k.png", "isfree": true,
        "UploadDate": 1766448000, "positioninlist": 3, "uid": "cat", "Tags": "cat,kitten", "data": {"Outline": "o.png"}})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Name, "Kitty");
    EXPECT_EQ(item->Thumbnail, "k.png");
    EXPECT_TRUE(item->IsFree);
    EXPECT_EQ(item->UploadDate, "1766448000") << "a number becomes the same digits";
    EXPECT_EQ(item->PositionInList, 3);
    EXPECT_EQ(item->Data["Outline"], "o.png");

    auto both = Category::FromJson(Json::parse(R"({"Name": "A", "Data": [1], "CategoryData": [1, 2]})"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->CategoryData.size(), 2u) << "CategoryData wins over Data";
    auto childless = Category::FromJson(Json::parse(R"({"Name": "Empty"})"));
    EXPECT_TRUE(childless->CategoryData.is_null());
    EXPECT_FALSE(childless->HasChildren());
}

TEST(CatalogueNodes, RecordsWrittenBackReadTheSame) {
    auto item = Item::FromJson(Json::parse(R"({"Name": "Fish", "Data": {"Region": "r.png"}, "UID": "fish"})"));
    auto again = Item::FromJson(item->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->UID, "fish");
    EXPECT_EQ(again->Data, item->Data);
    EXPECT_FALSE(Category::FromJson(item->ToJson())) << "an item never reads as a category";
    Category category("Sea", "s.png", Json::array({item->ToJson()}));
    auto back = Category::FromJson(category.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(ItemsIn(back->CategoryData).size(), 1u);
}

TEST(CatalogueDocument, StrayNodesAreSkippedAndEmptyDocumentsAreEmpty) {
    auto collection = CategoryCollection::Parse(R"({"Collections": [
        {"Name": "Animals", "CategoryData": []}, "stray", 5,
        {"Name": "Cat", "Data": {"Outline": "o.png"}}, {"Name": "Vehicles"}]})");
    ASSERT_TRUE(collection);
    EXPECT_EQ(CategoriesIn(collection->Collections).size(), 2u);
    EXPECT_EQ(ItemsIn(collection->Collections).size(), 1u);

    for (const char* empty : {R"({"Collections": []})", R"({})", R"({"Collections": "none"})"}) {
        auto document = CategoryCollection::Parse(empty);
        ASSERT_TRUE(document) << empty;
        EXPECT_TRUE(document->Collections.empty()) << empty;
    }
    EXPECT_FALSE(CategoryCollection::Parse("not json"));
    EXPECT_FALSE(CategoryCollection::Parse("[1]"));
}

}  // namespace

namespace {

// A broken server may put any JSON type under any member. Each node is then read with defaults or
// skipped, its good neighbour stays, and nothing on the way to a level's tiles throws.
TEST(CatalogueDocument, AnyMemberOfAnyTypeNeverStopsTheRest) {
    const char* wrongValues[] = {"7", "-1.5", R"("text")", R"({"a": 1})", "[1, 2]", "null", "true"};
    const char* itemMembers[] = {"Tags", "Name", "Thumbnail", "IsFree", "UploadDate", "ContentType", "UID",
                                 "PositionInList", "Data"};
    const char* categoryMembers[] = {"Name", "Thumbnail", "CategoryData"};
    const std::string good = R"({"Name": "Good", "UID": "good", "IsFree": true, "Data": {"Outline": "o.png"}})";
    for (const char* value : wrongValues) {
        for (const bool onItem : {true, false}) {
            for (const char* member : onItem ? std::span<const char* const>(itemMembers) : std::span<const char* const>(categoryMembers)) {
                Json node = onItem ? Json::parse(R"({"Name": "Odd", "UID": "odd", "Data": {"Outline": "x.png"}})")
                                   : Json::parse(R"({"Name": "Odd", "CategoryData": []})");
                node[member] = Json::parse(value);
                const std::string document = R"({"Collections": [{"Name": "Box", "CategoryData": [)" + node.dump() +
                                             "," + good + "]}, " + node.dump() + "]}";
                SCOPED_TRACE(std::string(member) + " = " + value + (onItem ? " on an item" : " on a category"));
                auto collection = CategoryCollection::Parse(document);
                ASSERT_TRUE(collection);
                const CatalogueLists lists = CatalogueLists::Build(collection->Collections);
                const auto goodOne = std::find_if(lists.AllItems.begin(), lists.AllItems.end(),
                                                  [](const Item& item) { return item.UID == "good"; });
                EXPECT_NE(goodOne, lists.AllItems.end());
                for (const Category& category : lists.AllCategories) {
                    if (!category.CategoryData.is_array()) continue;
                    for (const bool byPosition : {false, true}) {
                        const Json level = LevelNodes(category.CategoryData, byPosition);
                        EXPECT_NO_THROW((void)ItemsIn(level));
                        EXPECT_NO_THROW((void)CategoriesIn(level));
                    }
                }
                for (const Item& item : lists.AllItems) EXPECT_NO_THROW((void)item.ToJson().dump());
            }
        }
    }
}

}  // namespace
