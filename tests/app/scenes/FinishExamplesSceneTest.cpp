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
    // Two of the three stars: the left and the middle one are there, the right one is not.
    // Counted over a box at each star's place, so a bit of confetti on it changes nothing.
    auto starry = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - 50; y < cy + 50; ++y)
            for (int x = cx - 50; x < cx + 50; ++x) {
                const engine::Color c = At(*stars, x, y);
                n += c.r > 0.85f && c.g > 0.55f && c.g < 0.8f && c.b < 0.3f ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(starry(670, 520), 3000) << "the first star";
    EXPECT_GT(starry(960, 490), 3000) << "the second star";
    EXPECT_LT(starry(1250, 520), 300) << "no third star";

    auto effects = Shot("effects.png");
    ASSERT_TRUE(effects);
    int notBackground = 0;
    for (int y = 200; y < 1080; y += 4)
        for (int x = 0; x < 1920; x += 4) notBackground += Near(At(*effects, x, y), grape) ? 0 : 1;
    // Buttons take part of the screen; the confetti and sparkles add to it.
    EXPECT_GT(notBackground, 20000);
}

}  // namespace
