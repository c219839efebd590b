/*
 * Exercises the helpers for enumerations, lists, dictionaries, random picks and JSON tokens,
 * mostly with tables of small cases. The enumeration tests read descriptions from tables like the
 * one given here for ETestShapes, and endpoint descriptions also depend on the origin set in
 * ContentServer. The JSON tests convert tokens to Page through its from_json and rely on
 * exceptions from the filter or the conversion to mean "skip this token".
 */
#include "app/core/EnumeratorExtensions.hpp"

#include "app/core/Enumerations.hpp"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wobblo {

// The underlying type is a character type and the values have a gap, so a number without an entry
// must come out as digits and not as a character.
enum class ETestShapes : unsigned char { Circle, Square = 5 };

template <>
struct EnumDescriptions<ETestShapes> {
    // The second text is the name and the third the description; a null description makes
    // GetDescription fall back on the name.
    static constexpr std::array<EnumMember<ETestShapes>, 2> Members{{
        {ETestShapes::Circle, "Circle", "round"},
        {ETestShapes::Square, "Square", nullptr},
    }};
};

namespace {

using E = EnumeratorExtensions;

TEST(EnumeratorExtensionsTest, GetDescriptionGivesTheDescriptionNameOrNumber) {
    EXPECT_EQ(E::GetDescription(EScenes::MainMenu), "MainMenu");
    EXPECT_EQ(E::GetDescription(EScenes::ColoringActivity), "WobbloColoring");
    EXPECT_EQ(E::GetDescription(EScenes::SelfieActivity), "SelfieCamera");
    EXPECT_EQ(E::GetDescription(EFileType::Invalid), ".");
    EXPECT_EQ(E::GetDescription(EFileType::Video), ".avi|.mp4");
    EXPECT_EQ(E::GetDescription(ETestShapes::Circle), "round");
    EXPECT_EQ(E::GetDescription(ETestShapes::Square), "Square");
    // 200 has no entry in the table, so the number itself is given; the next check shows that a
    // negative value keeps its sign.
    EXPECT_EQ(E::GetDescription(static_cast<ETestShapes>(200)), "200");
    EXPECT_EQ(E::GetDescription(static_cast<EScenes>(-3)), "-3");

    try {
        E::GetDescription(42);
        // Reached only if nothing was thrown; FAIL then records the failure and leaves the test.
        FAIL() << "no error for a non-enumeration";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "EnumerationValue must be of Enum type (Parameter 'enumerationValue')");
    }
}

TEST(EnumeratorExtensionsTest, EndPointDescriptionsAreTheOriginFollowedByThePath) {
    // The origin ends in a slash and the path starts with one, yet the result has a single slash
    // between them.
    ContentServer::SetOrigin("https://content.example.org/");
    EXPECT_EQ(E::GetDescription(EEndPoints::VersionEndPoint),
              "https://content.example.org/zp/coloring/JSONs/Version.json");
    EXPECT_EQ(E::GetDescription(EEndPoints::ConfigEndPoint),
              "https://content.example.org/zp/coloring/JSONs/MainConfig.json");
    // The origin is looked up at each call, so the change shows in the very next description.
    ContentServer::SetOrigin("");
    EXPECT_EQ(E::GetDescription(EEndPoints::VersionEndPoint), "/zp/coloring/JSONs/Version.json");
}

TEST(EnumeratorExtensionsTest, MoveItemInsertsAtAnIndexOfTheShortenedList) {
    struct Case {
        std::size_t from, to;
        std::vector<int> expected;
    };
    // The target index counts after the removal. Moving 1 to 3 first gives {0, 2, 3, 4}, and
    // inserting at 3 gives {0, 2, 3, 1, 4}.
    const std::vector<Case> cases{
        {0, 4, {1, 2, 3, 4, 0}},
        {4, 0, {4, 0, 1, 2, 3}},
        {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},
        {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> list{0, 1, 2, 3, 4};
        E::MoveItem(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " to " << c.to;
    }
    std::vector<int> list{0, 1};
    EXPECT_THROW(E::MoveItem(list, 2, 0), std::out_of_range);
    // Once an item is taken out one is left, so 1 is the last valid target and 2 is past the end.
    EXPECT_THROW(E::MoveItem(list, 0, 2), std::out_of_range);
}

TEST(EnumeratorExtensionsTest, EachGoesFromTheLastIndexDownAndMayRemove) {
    std::vector<int> list{10, 11, 12, 13};
    std::vector<std::pair<int, std::size_t>> seen;
    E::Each(list, [&](int element, std::size_t index) {
        seen.emplace_back(element, index);
        // Erasing shifts only the elements behind the index, and those have been visited already.
        // That is why going down lets the callback remove the current element.
        if (element % 2 == 1) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::size_t>>{{13, 3}, {12, 2}, {11, 1}, {10, 0}}));
    EXPECT_EQ(list, (std::vector<int>{10, 12}));

    std::vector<int> order;
    // ForEach goes forward, passes references and returns the same list. The old value is recorded
    // before the increment, so order holds 10 and 12 while the list ends as 11 and 13.
    EXPECT_EQ(&E::ForEach(list, [&](int& element) { order.push_back(element++); }), &list);
    EXPECT_EQ(order, (std::vector<int>{10, 12}));
    EXPECT_EQ(list, (std::vector<int>{11, 13}));
}

TEST(EnumeratorExtensionsTest, RandomOperationsPickFromTheSource) {
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 20; ++i) {
        auto shuffled = E::Shuffle(source);
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source.begin(), source.end()));
        orders.insert(shuffled);
    }
    // Ten values have 3,628,800 orders, so twenty equal shuffles in a row are practically
    // impossible.
    EXPECT_GT(orders.size(), 1u);

    auto picked = E::PickRandom(source, 3);
    EXPECT_EQ(picked.size(), 3u);
    // The source has no duplicates, so three different values show that no position was picked
    // twice.
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    for (int value : picked) EXPECT_TRUE(E::IsEither(value, source));
    // Asking for more than there is gives the whole source, ten values, and no error.
    EXPECT_EQ(E::PickRandom(source, 50).size(), source.size());

    std::set<std::string> seen;
    // A list has no access by index, so this also covers picking from a container that must be
    // walked.
    const std::list<std::string> names{"a", "b", "c"};
    for (int i = 0; i < 300; ++i) {
        seen.insert(E::RandomAmong({std::string("a"), std::string("b"), std::string("c")}));
        seen.insert(E::PickRandom(names));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_THROW(E::PickRandom(std::vector<int>{}), std::invalid_argument);
}

TEST(EnumeratorExtensionsTest, TakeLastGivesAtMostTheLastN) {
    const std::vector<int> source{1, 2, 3, 4, 5};
    EXPECT_EQ(E::TakeLast(source, 2), (std::vector<int>{4, 5}));
    EXPECT_EQ(E::TakeLast(source, 9), source);
    EXPECT_TRUE(E::TakeLast(source, 0).empty());
}

TEST(EnumeratorExtensionsTest, ListAndDictionaryHelpers) {
    std::vector<std::string> list{"a", "b", "a"};
    // Only the first match goes: the "a" at the end stays.
    EXPECT_TRUE(E::FindAndRemove(list, "a"));
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(E::FindAndRemove(list, "z"));

    E::NonDuplicatedAdd(list, "b");
    E::NonDuplicatedAdd(list, "c");
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));

    std::map<std::string, int> counts;
    E::SafeAdd(counts, "x", 1);
    // Adding under an existing key replaces the value, so 2 is read back and not 1.
    E::SafeAdd(counts, "x", 2);
    EXPECT_EQ(E::SafeRetrive(counts, "x"), 2);
    // A missing key gives the default value of the type, 0 for int.
    EXPECT_EQ(E::SafeRetrive(counts, "missing"), 0);

    EXPECT_TRUE(E::IsEither(EScenes::Splash, {EScenes::MainMenu, EScenes::Splash}));
    EXPECT_FALSE(E::IsEither(EScenes::StoryBook, {EScenes::MainMenu, EScenes::Splash}));
}

TEST(EnumeratorExtensionsTest, JumpByWrapsOnceAroundEitherEnd) {
    const std::vector<char> list{'a', 'b', 'c', 'd', 'e'};
    struct Case {
        int start, step, index;
    };
    // An index past either end is shifted by the length once: 3 + 3 = 6 becomes 1, and 0 - 5 = -5
    // becomes 0.
    const std::vector<Case> cases{{4, 1, 0}, {0, -1, 4}, {1, 2, 3}, {3, 3, 1}, {0, -5, 0}, {4, 5, 4}, {2, 0, 2}};
    for (const Case& c : cases) {
        // -1 is no valid index, so the check below fails if JumpBy does not write the new
        // position.
        int current = -1;
        EXPECT_EQ(E::JumpBy(list, c.start, c.step, current), list[static_cast<std::size_t>(c.index)])
            << c.start << " by " << c.step;
        EXPECT_EQ(current, c.index);
    }
    int current = 0;
    // -7 + 5 is -2, still outside after the one wrap, so the jump is refused.
    EXPECT_THROW(E::JumpBy(list, 0, -7, current), std::out_of_range);
}

struct Page {
    std::string Name;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of Page. at() throws when the name is missing, and that marks a token as not
// convertible.
void from_json(const nlohmann::ordered_json& json, Page& page) { json.at("Name").get_to(page.Name); }

TEST(EnumeratorExtensionsTest, TryAndFindSkipsTokensThatFailTheFilterOrConversion) {
    auto tokens = nlohmann::ordered_json::parse(R"([
        {"Name": "cat", "Free": true},
        {"Name": "dog", "Free": false},
        {"Free": true},
        {"Name": "owl"},
        42,
        {"Name": "fox", "Free": true}
    ])");
    // at() throws for a token without "Free" and for the number 42, so the filter can fail as well
    // as say no.
    auto isFree = [](const nlohmann::ordered_json& token) { return token.at("Free").get<bool>(); };

    auto free = E::TryAndFindList<Page>(tokens, isFree);
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0].Name, "cat");
    EXPECT_EQ(free[1].Name, "fox");
    // Without a filter only the conversion decides: cat, dog, owl and fox have a name, while the
    // third token and 42 do not.
    EXPECT_EQ(E::TryAndFindList<Page>(tokens, nullptr).size(), 4u);
    EXPECT_TRUE(E::TryAndFindList<Page>(nlohmann::ordered_json("text"), nullptr).empty());

    EXPECT_EQ(E::TryAndFind<Page>(tokens[0], isFree)->Name, "cat");
    // Three ways to get nothing: the filter says no, the name is missing after the filter agreed,
    // and the filter itself throws on 42.
    EXPECT_FALSE(E::TryAndFind<Page>(tokens[1], isFree).has_value());
    EXPECT_FALSE(E::TryAndFind<Page>(tokens[2], isFree).has_value());
    EXPECT_FALSE(E::TryAndFind<Page>(tokens[4], isFree).has_value());
}

}  // namespace
}  // namespace wobblo
