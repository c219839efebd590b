/*
 * Checks the steps that turn a line drawing into numbered areas, on masks typed as text so that
 * the expected labels can be counted by hand. LabelRegions numbers the areas first;
 * AbsorbSmallRegions, GrowIntoSoftEdges and SealLines then work on those labels together with the
 * mask they came from, so the two must stay paired. AreasAreSeparated judges the result, and the
 * last tests look at the colours DistinctColors gives out.
 */
#include "tools/content/RegionMap.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wobblo::content {
namespace {

// '#' an opaque line pixel, '+' the soft rim of a line, '.' nothing drawn.
AlphaMask Mask(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long. 180 is below opaque but still counts as line when labelling.
    AlphaMask mask{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (char c : row) mask.Alpha.push_back(c == '#' ? 255 : c == '+' ? 180 : 0);
    }
    return mask;
}

const std::vector<std::string> kTwoRooms = {
    "..........",
    ".########.",
    ".#...#..#.",
    ".#...#..#.",
    ".########.",
    "..........",
};

TEST(LabelRegions, CountsTheAreasThatLinesEnclose) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int areas;
    };
    // Areas join through shared sides, not corners, which is why a diagonal of single pixels still
    // makes two.
    const Case cases[] = {
        {"two rooms and the outside", kTwoRooms, 3},
        {"a door joins a room to the outside", {"......", ".####.", ".#..#.", ".#....", ".####.", "......"}, 1},
        {"corners touching diagonally still separate", {"..#", ".#.", "#.."}, 2},
        {"soft rim pixels count as line", {"..+..", "..+..", "..+.."}, 2},
        {"nothing drawn is one area", {"....", "...."}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelRegions(Mask(c.rows)).Count, c.areas) << c.name;
}

TEST(LabelRegions, NumbersTheOutsideFirstAndLeavesLinesAtZero) {
    RegionLabels labels = LabelRegions(Mask(kTwoRooms));
    EXPECT_EQ(labels.At(0, 0), 1);
    EXPECT_EQ(labels.At(9, 5), 1);
    EXPECT_EQ(labels.At(1, 1), 0);
    EXPECT_EQ(labels.At(5, 2), 0);
    EXPECT_NE(labels.At(2, 2), labels.At(6, 2));
    EXPECT_EQ(labels.At(2, 2), labels.At(4, 3));
    // Index 0 holds the line pixels: 22 line, 28 outside, 3 x 2 = 6 in the left room and 2 x 2 = 4
    // in the right, together the 60 pixels of the sheet.
    EXPECT_EQ(RegionAreas(labels), (std::vector<std::size_t>{22, 28, 6, 4}));
}

TEST(AbsorbSmallRegions, TurnsTinyAreasIntoLineAndRenumbersTheRest) {
    AlphaMask mask = Mask({
        "..........",
        ".########.",
        ".#.#.....#",
        ".#########",
        "..........",
    });
    RegionLabels labels = LabelRegions(mask);
    ASSERT_EQ(labels.Count, 3);
    // The one-pixel hole at (2, 2) is below the minimum of 2 and becomes line in labels and mask
    // alike. Numbers stay without gaps, so the five-pixel room ends up as 2.
    AbsorbSmallRegions(labels, mask, 2);
    EXPECT_EQ(labels.Count, 2);
    EXPECT_EQ(labels.At(2, 2), 0);
    EXPECT_EQ(mask.At(2, 2), 255);
    EXPECT_EQ(labels.At(0, 0), 1);
    EXPECT_EQ(labels.At(5, 2), 2);
}

TEST(GrowIntoSoftEdges, GivesTheRimToTheNearestAreaAndKeepsOpaqueLines) {
    AlphaMask mask = Mask({
        "..+#+..",
        "..+#+..",
        "..+#+..",
    });
    RegionLabels labels = LabelRegions(mask);
    GrowIntoSoftEdges(labels, mask);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(labels.At(2, y), labels.At(0, y));
        EXPECT_EQ(labels.At(4, y), labels.At(6, y));
        EXPECT_EQ(labels.At(3, y), 0);
    }
    EXPECT_TRUE(AreasAreSeparated(labels));
}

TEST(GrowIntoSoftEdges, ReachesOnlyAFewPixelsIntoALine) {
    // A wide grey seam, as where two lines nearly meet, stays line beyond the first pixels.
    AlphaMask mask = Mask({"..++++++..", "..++++++.."});
    RegionLabels labels = LabelRegions(mask);
    // The seam covers x 2 to 7. Two steps from the left take 2 and 3, two from the right take 7
    // and 6, and 4 and 5 stay line.
    GrowIntoSoftEdges(labels, mask, 2);
    EXPECT_EQ(labels.At(3, 1), labels.At(0, 1));
    EXPECT_EQ(labels.At(6, 1), labels.At(9, 1));
    EXPECT_EQ(labels.At(4, 1), 0);
    EXPECT_EQ(labels.At(5, 1), 0);
}

TEST(SealLines, MakesWhatNoAreaTookOpaque) {
    AlphaMask mask = Mask({"..++++++..", "..++++++.."});
    RegionLabels labels = LabelRegions(mask);
    GrowIntoSoftEdges(labels, mask, 2);
    // Sealing has to follow growing: before it, the whole seam still has label 0 and would turn
    // opaque.
    SealLines(labels, mask);
    EXPECT_EQ(mask.At(4, 0), 255);
    EXPECT_EQ(mask.At(3, 0), 180);
    EXPECT_EQ(mask.At(0, 0), 0);
}

TEST(AreasAreSeparated, FindsAreasThatTouchWithoutALine) {
    RegionLabels labels = LabelRegions(Mask(kTwoRooms));
    EXPECT_TRUE(AreasAreSeparated(labels));
    // A soft wall without an opaque core: growing the rim lets both rooms meet.
    AlphaMask soft = Mask({"....+....", "....+....", "....+...."});
    RegionLabels touching = LabelRegions(soft);
    GrowIntoSoftEdges(touching, soft);
    EXPECT_FALSE(AreasAreSeparated(touching));
}

TEST(DistinctColors, NeverRepeatsAndNeverUsesTheLineColor) {
    for (ColorScheme scheme : {ColorScheme::Bright, ColorScheme::Dark}) {
        std::vector<Rgb> colors = DistinctColors(600, scheme);
        ASSERT_EQ(colors.size(), 600u);
        std::set<std::uint32_t> seen;
        for (const Rgb& c : colors) {
            EXPECT_FALSE(c == Rgb{}) << "black is the line";
            // Packs the three channels into one number; equal colours collapse in the set and make
            // it smaller than the list.
            seen.insert((std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B);
        }
        EXPECT_EQ(seen.size(), colors.size());
    }
}

TEST(DistinctColors, DarkSchemeStaysDarkForANeonStartPicture) {
    for (const Rgb& c : DistinctColors(40, ColorScheme::Dark)) EXPECT_LT(std::max({c.R, c.G, c.B}), 110);
    // The region reader takes anything with no channel at 64 or above for line.
    for (const Rgb& c : DistinctColors(40, ColorScheme::Dark)) EXPECT_GE(std::max({c.R, c.G, c.B}), 64);
    for (const Rgb& c : DistinctColors(40, ColorScheme::Bright)) EXPECT_GT(std::max({c.R, c.G, c.B}), 180);
}

}  // namespace
}  // namespace wobblo::content
