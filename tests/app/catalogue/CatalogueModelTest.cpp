/*
 * Tests how catalogue JSON becomes records and lists. A node reads as an Item, a Category or
 * neither; CategoryCollection::Parse reads a whole document, CatalogueLists::Build flattens its
 * tree, and LevelNodes gives one level as an ordered list that can be read as records or as JSON.
 * Much of the checking is by comparison: the same text goes through the document reader and
 * through a plain nlohmann tree, and both must give the same result. The rest covers odd or wrong
 * input, which must not cost its good neighbours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/JsonReader.hpp"

using namespace wobblo;
using Json = nlohmann::ordered_json;

namespace {

TEST(CatalogueNodes, EachNodeIsAnItemACategoryOrNothing) {
    struct Case {
        const char* node;
        bool item;
        bool category;
    };
    // The type of Data decides: an object makes an item, an array or no Data at all makes a
    // category. A Name that is a number or an IsFree that is text rejects the node, while a null
    // Tags does no harm.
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
    // Spellings such as THUMBNAIL and isfree do not match the member names exactly, and UploadDate
    // is a number in the JSON but text in the record.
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
    // Missing children are kept as null, not as an empty array, so code that walks CategoryData
    // has to allow for it.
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
    // Five nodes: Animals and Vehicles are categories, Cat is an item, and the text and the 5 are
    // neither.
    auto collection = CategoryCollection::Parse(R"({"Collections": [
        {"Name": "Animals", "CategoryData": []}, "stray", 5,
        {"Name": "Cat", "Data": {"Outline": "o.png"}}, {"Name": "Vehicles"}]})");
    ASSERT_TRUE(collection);
    EXPECT_EQ(CategoriesIn(collection->Collections).size(), 2u);
    EXPECT_EQ(ItemsIn(collection->Collections).size(), 1u);

    // A missing Collections, or one of the wrong type, is an empty catalogue and not an error.
    // Text that is not JSON and a root that is an array, checked below, fail outright.
    for (const char* empty : {R"({"Collections": []})", R"({})", R"({"Collections": "none"})"}) {
        auto document = CategoryCollection::Parse(empty);
        ASSERT_TRUE(document) << empty;
        EXPECT_TRUE(document->Collections.empty()) << empty;
    }
    EXPECT_FALSE(CategoryCollection::Parse("not json"));
    EXPECT_FALSE(CategoryCollection::Parse("[1]"));
}

// The catalogue is read straight from the parsed document rather than from a tree of it; the
// records must be what the tree gives, whatever the document's keys, cases and numbers.
TEST(CatalogueDocument, ReadsTheRecordsATreeOfTheSameTextGives) {
    // Each text aims at a place where a second reader could differ from the tree, such as nesting,
    // key case, repeated keys, number limits and escapes. In Wide, 4294967296 is 2 to the 32nd,
    // too big for 32 bits, and -2147483648 is the lowest signed 32-bit value.
    const char* documents[] = {
        R"({"Collections": [{"Name": "A", "Thumbnail": "a.png", "CategoryData": [
              {"Name": "Cat", "UID": "cat", "IsFree": true, "PositionInList": 2, "UploadDate": 1766448000,
               "Data": {"Outline": "o.png", "Region": "r.png"}},
              {"Name": "Sub", "Data": [{"Name": "Deep", "UID": "deep", "Data": {}}]}, 7, "x", null]},
            {"name": "B", "categorydata": [{"uid": "dog", "NAME": "Dog", "data": {"a": [1, -2, 2.5]}}]},
            {"UID": "root", "Data": {}}]})",
        // A repeated key takes its last value; of two spellings of a key the first one read counts.
        R"({"Collections": [{"Name": "first", "Name": "last", "CategoryData": [
              {"NAME": "upper", "name": "lower", "NAME": "upper again", "UID": "u", "Data": {"k": 1, "k": 2}}]}],
            "Collections": [{"Name": "later", "CategoryData": []}]})",
        // A node that is both: an array under "CategoryData" and an object under "Data".
        R"({"Collections": [{"Name": "Both", "CategoryData": [], "Data": {"Outline": "o.png"}, "UID": "both"}]})",
        // "-0" and integers past 64 bits are read by nlohmann alone.
        R"({"Collections": [{"Name": "Z", "CategoryData": [{"UID": "z", "PositionInList": -0, "Data": {"n": -0}}]}]})",
        R"({"Collections": [{"Name": "Big", "CategoryData": [{"UID": "b", "UploadDate": 99999999999999999999, "Data": {}}]}]})",
        R"({"Collections": [{"Name": "Wide", "CategoryData": [{"UID": "w", "PositionInList": 4294967296, "Data": {}},
              {"UID": "v", "PositionInList": -2147483648, "Data": {}}]}]})",
        // Escapes in names, keys and payloads are read as the characters they stand for.
        R"({"Collections": [{"Name": "Caf\u00e9 \"Chez Bob\"", "Thumbnail": "c\/1.png", "CategoryData": [
              {"Name": "\u00c9clair \\ \ud83c\udfa8", "UID": "e\u0301", "Tags": "sweet,\"cake\"", "D\u0061ta": {"Outline": "\u006f.png"}}]}]})",
    };
    // Turns the lists into one text, so that a single comparison covers content and order.
    // CategoryData and the items go in as dumps, which also makes a different key order show,
    // since the JSON type is ordered.
    const auto describe = [](const CatalogueLists& lists) {
        std::string text;
        for (const Category& c : lists.AllCategories) text += c.Name + "|" + c.Thumbnail + "|" + c.CategoryData.dump() + "\n";
        for (const Item& i : lists.AllItems) text += i.ToJson().dump() + "\n";
        for (const Item& i : lists.AllFreeItems) text += "free " + i.UID + "\n";
        return text;
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        auto collection = CategoryCollection::Parse(document);
        ASSERT_TRUE(collection);
        const Json tree = ParseOrderedJson(document);
        const Json* roots = FindKey(tree, "Collections");
        ASSERT_NE(roots, nullptr);
        const CatalogueLists read = CatalogueLists::Build(collection->Collections);
        const CatalogueLists expected = CatalogueLists::Build(*roots);
        EXPECT_EQ(describe(read), describe(expected));
        // Guards against two empty results passing as equal.
        EXPECT_FALSE(read.AllCategories.empty());
        EXPECT_EQ(collection->Collections.dump(), roots->dump());
        for (const bool byPosition : {false, true}) {
            const LevelNodeList level = LevelNodes(collection->Collections, byPosition);
            const LevelNodeList fromTree = LevelNodes(*roots, byPosition);
            ASSERT_EQ(level.size(), fromTree.size());
            for (std::size_t i = 0; i < level.size(); ++i) EXPECT_EQ(level.at(i).dump(), fromTree.at(i).dump());
        }
    }
    // This text holds Collections twice and the last one wins, so the earlier list vanishes with
    // its item and only the category named "later" is left.
    auto repeated = CategoryCollection::Parse(documents[1]);
    const CatalogueLists lists = CatalogueLists::Build(repeated->Collections);
    ASSERT_EQ(lists.AllCategories.size(), 1u);
    EXPECT_EQ(lists.AllCategories[0].Name, "later");
}

// A record keeps what it was read from: a page and a category taken out of a catalogue read their
// payload and children after the catalogue and the text it was read from in place are gone (the
// sanitizer build sees any read of freed memory).
TEST(CatalogueDocument, ARecordOutlivesTheTextAndTheCatalogueItWasReadFrom) {
    // Declared outside the block so that the copies live on when text, collection and lists are
    // destroyed at its end.
    std::optional<Item> page;
    std::optional<Category> category;
    {
        std::string text = R"({"Collections": [{"Name": "Animals", "Thumbnail": "a.png", "CategoryData": [
            {"Name": "Cat", "UID": "cat", "Data": {"Outline": "o.png", "Region": "r.png"}}]}]})";
        // Parse is told how many allocated bytes follow the text, here at least 64. The reserve
        // has to come first, since it may move the text that Parse then reads in place.
        text.reserve(text.size() + 64);
        auto collection = CategoryCollection::Parse(text, text.capacity() - text.size());
        ASSERT_TRUE(collection);
        const CatalogueLists lists = CatalogueLists::Build(collection->Collections);
        ASSERT_EQ(lists.AllItems.size(), 1u);
        page = lists.AllItems[0];
        category = lists.AllCategories.at(0);
        // With the text blanked, a record that still pointed into it would read spaces, so the
        // checks below can fail even without a sanitizer.
        std::fill(text.begin(), text.end(), ' ');
    }
    EXPECT_EQ(page->Data.dump(), R"({"Outline":"o.png","Region":"r.png"})");
    const std::vector<Item> children = ItemsIn(category->CategoryData);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].Name, "Cat");
    EXPECT_EQ(children[0].Data["Region"], "r.png");
}

// The nodes of a level are read as records by its tiles and as JSON by populate overrides and
// click handlers: both readings agree, and copies of the list share one JSON of each node.
TEST(CatalogueDocument, ALevelsRecordsAndItsJsonNodesAgree) {
    auto collection = CategoryCollection::Parse(R"({"Collections": [
        {"Name": "Paid", "UID": "paid", "Data": {"Outline": "p.png"}},
        {"Name": "Animals", "Thumbnail": "a.png", "CategoryData": [{"Name": "Cat", "UID": "cat", "Data": {}}]},
        {"Name": "Free", "UID": "free", "IsFree": true, "Data": {"Outline": "f.png"}}, "stray"]})");
    ASSERT_TRUE(collection);
    // The document order is Paid, Animals, Free; the level comes out as Animals, Free, Paid, with
    // the category first and the free item ahead of the paid one. The stray text is dropped, which
    // leaves 3 nodes.
    const LevelNodeList level = LevelNodes(collection->Collections, false);
    ASSERT_EQ(level.size(), 3u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < level.size(); ++i) {
        const Json& node = level.at(i);
        const auto category = level.CategoryAt(i);
        const auto item = level.ItemAt(i);
        // CategoryAt and ItemAt must agree with a fresh reading of the node's JSON, both on
        // whether there is a record and on what it holds.
        EXPECT_EQ(category.has_value(), Category::FromJson(node).has_value());
        EXPECT_EQ(item.has_value(), Item::FromJson(node).has_value());
        if (category) {
            EXPECT_EQ(category->ToJson(), Category::FromJson(node)->ToJson());
        }
        if (item) {
            EXPECT_EQ(item->ToJson(), Item::FromJson(node)->ToJson());
        }
        names.push_back(node["Name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Animals", "Free", "Paid"}));
    EXPECT_EQ(level.at(0)["CategoryData"][0]["Name"], "Cat");
    const LevelNodeList copy = level;
    // Same address, not just equal content: a reference taken from one copy is to the very node
    // the other returns.
    EXPECT_EQ(&copy.at(1), &level.at(1));
    EXPECT_THROW((void)level.at(3), std::out_of_range);

    // A list made straight from an array keeps its nodes as they stand, so the 5 counts here,
    // unlike the stray text that LevelNodes dropped above. The first node has no Data and so reads
    // as a category.
    const LevelNodeList given(Json::array({Json{{"Name", "NoData"}}, 5}));
    ASSERT_EQ(given.size(), 2u);
    EXPECT_TRUE(given.CategoryAt(0));
    EXPECT_FALSE(given.ItemAt(0));
    EXPECT_FALSE(given.CategoryAt(1));
    EXPECT_EQ(given.at(1), 5);
}

}  // namespace

namespace {

// A broken server may put any JSON type under any member. Each node is then read with defaults or
// skipped, its good neighbour stays, and nothing on the way to a level's tiles throws.
TEST(CatalogueDocument, AnyMemberOfAnyTypeNeverStopsTheRest) {
    // Tried on each member in turn, so some pairs are valid, such as text for Name or true for
    // IsFree. Seven values on 9 item members and 3 category members give 84 documents.
    const char* wrongValues[] = {"7", "-1.5", R"("text")", R"({"a": 1})", "[1, 2]", "null", "true"};
    const char* itemMembers[] = {"Tags", "Name", "Thumbnail", "IsFree", "UploadDate", "ContentType", "UID",
                                 "PositionInList", "Data"};
    const char* categoryMembers[] = {"Name", "Thumbnail", "CategoryData"};
    const std::string good = R"({"Name": "Good", "UID": "good", "IsFree": true, "Data": {"Outline": "o.png"}})";
    for (const char* value : wrongValues) {
        for (const bool onItem : {true, false}) {
            // The two arrays differ in length and so in type; the spans give both branches of the
            // conditional one type.
            for (const char* member : onItem ? std::span<const char* const>(itemMembers) : std::span<const char* const>(categoryMembers)) {
                Json node = onItem ? Json::parse(R"({"Name": "Odd", "UID": "odd", "Data": {"Outline": "x.png"}})")
                                   : Json::parse(R"({"Name": "Odd", "CategoryData": []})");
                node[member] = Json::parse(value);
                // The odd node appears twice, beside the good item inside Box and again at the
                // root, so both depths are tried.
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
                    // The odd category may have been read without an array of children, and then
                    // there is no level to build.
                    if (!category.CategoryData.is_array()) continue;
                    for (const bool byPosition : {false, true}) {
                        const LevelNodeList level = LevelNodes(category.CategoryData, byPosition);
                        for (const Json& levelNode : level) EXPECT_NO_THROW((void)levelNode.dump());
                    }
                }
                for (const Item& item : lists.AllItems) EXPECT_NO_THROW((void)item.ToJson().dump());
            }
        }
    }
}

}  // namespace
