#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

using FinishExamplesSceneTest = testsupport::ScriptRunTest;

TEST_F(FinishExamplesSceneTest, TheFinishScreenAndTheEffectsShowWhatAChildShouldSee) {
    ASSERT_EQ(Run(WriteScript("finish-examples.txt"), "FinishExamples", {"--virtual-clock"}), 0);
    const engine::Color cream = engine::Color::FromHex(0xFFF8E7);
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);
    const engine::Color grape = engine::Color::FromHex(0x9C6ADE);

    auto stars = Shot("two-stars.png");
    ASSERT_TRUE(stars);
    EXPECT_TRUE(Near(At(*stars, 600, 200), coral)) << "the banner";
    EXPECT_TRUE(Near(At(*stars, 960, 720), cream)) << "the card";
    // Two of the three stars lit, the third an empty outline. Counted over a box at each star's
    // place, so a bit of confetti on it changes nothing.
    auto count = [](const engine::Texture& shot, int cx, int cy, engine::Color color) {
        int n = 0;
        for (int y = cy - 30; y < cy + 30; ++y)
            for (int x = cx - 30; x < cx + 30; ++x) n += Near(At(shot, x, y), color) ? 1 : 0;
        return n;
    };
    const engine::Color lit = engine::Color::FromHex(0xFFD54F), rim = engine::Color::FromHex(0xC9B79C);
    EXPECT_GT(count(*stars, 740, 390, lit), 1200) << "the first star";
    EXPECT_GT(count(*stars, 960, 370, lit), 1200) << "the second star";
    EXPECT_LT(count(*stars, 1180, 390, lit), 100) << "no third star";
    EXPECT_GT(count(*stars, 1180, 340, rim), 40) << "but its outline";

    // An untouched page: every star an outline, no confetti.
    auto none = Shot("no-stars.png");
    ASSERT_TRUE(none);
    for (int x : {740, 960, 1180}) EXPECT_LT(count(*none, x, 380, lit), 100) << x;
    EXPECT_GT(count(*none, 1180, 340, rim), 40);

    auto effects = Shot("effects.png");
    ASSERT_TRUE(effects);
    int notBackground = 0;
    for (int y = 200; y < 1080; y += 4)
        for (int x = 0; x < 1920; x += 4) notBackground += Near(At(*effects, x, y), grape) ? 0 : 1;
    // Buttons take part of the screen; the confetti and sparkles add to it.
    EXPECT_GT(notBackground, 20000);
}

}  // namespace
