/*
 * Checks tag search over small item lists: which inputs match, in what order the items come back,
 * and how case, spaces and empty tags count. Index hands SearchManager pointers to the fixture's
 * items, and results are pointers too, so the items must stay in place while a test searches.
 */
#include <gtest/gtest.h>

#include "app/catalogue/Item.hpp"
#include "app/catalogue/SearchManager.hpp"

using namespace wobblo;

namespace {

Item Tagged(const std::string& uid, const std::string& tags) {
    Item item;
    item.UID = uid;
    item.Tags = tags;
    return item;
}

std::vector<std::string> Uids(const SearchManager::ElementList& found) {
    std::vector<std::string> uids;
    // The downcast holds because Index puts nothing but Item objects into the search data.
    for (const TaggedElement* e : found) uids.push_back(static_cast<const Item*>(e)->UID);
    return uids;
}

class SearchManagerTest : public ::testing::Test {
protected:
    void Index(std::vector<Item> fresh) {
        // The items are moved into the member before their addresses are taken; changing the
        // vector afterwards could leave the index with dangling pointers.
        items = std::move(fresh);
        std::vector<const TaggedElement*> elements;
        for (const Item& item : items) elements.push_back(&item);
        SearchManager::SetData(elements, true);
    }
    std::vector<Item> items;
};

TEST_F(SearchManagerTest, PrefixesOfThreeOrMoreCharactersInAnyCase) {
    Index({Tagged("cat", "cat,kitten,pet"), Tagged("dog", "dog,puppy,pet"), Tagged("car", "car,vehicle")});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ca", {}},
        {"CAT", {"cat"}},
        {"kit", {"cat"}},
        {"Pet", {"cat", "dog"}},
        {"veh", {"car"}},
        {"zebra", {}},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Uids(SearchManager::GetItemForTag(input)), expected) << input;
}

TEST_F(SearchManagerTest, ResultsFollowTheOrderTagsWereFirstIndexed) {
    // Tags are indexed in the order SUNFLOWER, SUN, SUNNY, so c comes ahead of b although b was
    // added before it.
    Index({Tagged("a", "sunflower"), Tagged("b", "sun,sunny"), Tagged("c", "sunflower")});
    EXPECT_EQ(Uids(SearchManager::GetItemForTag("sun")), (std::vector<std::string>{"a", "c", "b", "b"}))
        << "under the first tag both of its items, then b once per matching tag";
}

TEST_F(SearchManagerTest, SpacesStayPartOfTagsAndEmptyTagsFindNothing) {
    Index({Tagged("fish", "fish, sea"), Tagged("none", ""), Tagged("twice", "owl,owl")});
    EXPECT_TRUE(SearchManager::GetItemForTag("sea").empty()) << "the tag is \" SEA\"";
    EXPECT_EQ(Uids(SearchManager::GetItemForTag(" se")), (std::vector<std::string>{"fish"}));
    EXPECT_EQ(Uids(SearchManager::GetItemForTag("owl")), (std::vector<std::string>{"twice", "twice"}));
    EXPECT_EQ(SearchManager::SearchData().count(""), 0u);
}

TEST_F(SearchManagerTest, AccentedLettersMatchInEitherCase) {
    Index({Tagged("fish", "poisson,Fisch"), Tagged("bird", "oiseau,pájaro,Vögel")});
    // Upper-case input meets a lower-case tag here and the reverse below, so case folding has to
    // reach beyond ASCII.
    EXPECT_EQ(Uids(SearchManager::GetItemForTag("PÁJ")), (std::vector<std::string>{"bird"}));
    EXPECT_EQ(Uids(SearchManager::GetItemForTag("vög")), (std::vector<std::string>{"bird"}));
    SearchManager::SetData({}, true);
    EXPECT_TRUE(SearchManager::GetItemForTag("poisson").empty()) << "cleared";
}

}  // namespace
