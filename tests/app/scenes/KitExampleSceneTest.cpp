/*
 * Runs the KitExample scene once and samples five screenshots of that single run at fixed points.
 * The shots follow one history, a coral stroke, a blue fill, an undo and a redo, so each group of
 * checks builds on what the earlier steps left. Flat areas are compared by colour, the outline by
 * counting dark pixels.
 */
#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

using KitExampleSceneTest = testsupport::ScriptRunTest;

TEST_F(KitExampleSceneTest, StrokesKeepInsideTheLinesAndFillsUndoAndRedo) {
    ASSERT_EQ(Run(WriteScript("kit-example.txt"), "KitExample", {"--virtual-clock"}), 0);
    auto start = Shot("start.png");
    auto stroke = Shot("stroke.png");
    auto fill = Shot("fill.png");
    auto undo = Shot("undo.png");
    auto redo = Shot("redo.png");
    ASSERT_TRUE(start && stroke && fill && undo && redo);

    const engine::Color white = engine::Color::White();
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);
    const engine::Color blue = engine::Color::FromHex(0x2A8FD6);
    // Screen points of page points: 40 + page * 1200 / 1024.
    const int bellyX = 626, bellyY = 743;   // page (500, 600), inside the belly
    // Page x 630 gives 40 + 738.3, so 778, at the belly point's height: the outline runs between
    // the two.
    const int bodyX = 778, bodyY = 743;     // page (630, 600), the body beside it
    const int skyX = 110, skyY = 110;       // page (60, 60), the background
    const int faceX = 626, faceY = 392;     // page (500, 300), the face

    EXPECT_TRUE(Near(At(*start, bellyX, bellyY), white));
    EXPECT_TRUE(Near(At(*stroke, bellyX, bellyY), coral)) << "the stroke paints the belly";
    EXPECT_TRUE(Near(At(*stroke, bodyX, bodyY), white)) << "and stops at the belly's line";
    // Dark means red below 0.4. Coral has red 1.0 and does not count, but the bucket's blue, about
    // 0.16, would, so the line is measured before the fill.
    EXPECT_GT(DarkPixels(*stroke, 725, 730, 765, 760), 0) << "the line itself is still drawn";

    EXPECT_TRUE(Near(At(*fill, skyX, skyY), blue)) << "the bucket fills the background";
    EXPECT_TRUE(Near(At(*fill, 1200, 900), blue));
    EXPECT_TRUE(Near(At(*fill, faceX, faceY), white)) << "and nothing inside the cat";
    EXPECT_TRUE(Near(At(*fill, bellyX, bellyY), coral));

    EXPECT_TRUE(Near(At(*undo, skyX, skyY), white)) << "undo takes the fill away";
    EXPECT_TRUE(Near(At(*undo, bellyX, bellyY), coral)) << "but not the stroke before it";
    EXPECT_TRUE(Near(At(*redo, skyX, skyY), blue)) << "redo brings it back";
}

}  // namespace
