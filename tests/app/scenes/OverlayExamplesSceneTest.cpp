/*
 * Plays one script through the OverlayExamples scene and then inspects the six screenshots it
 * left, one overlay after another. Flat parts such as boxes and buttons are checked by the colour
 * at one point, text by the number of dark pixels in a rectangle. Each shot is asserted before it
 * is dereferenced, so a missing picture ends the test there.
 */
#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

using OverlayExamplesSceneTest = testsupport::ScriptRunTest;

TEST_F(OverlayExamplesSceneTest, EveryDialogAndLoaderShowsWhatAUserShouldSee) {
    ASSERT_EQ(Run(WriteScript("overlay-examples.txt"), "OverlayExamples", {"--virtual-clock"}), 0);
    const engine::Color cream = engine::Color::FromHex(0xFFF8E7);
    const engine::Color sky = engine::Color::FromHex(0x4FC3F7);
    const engine::Color grass = engine::Color::FromHex(0x6CCB5F);
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);

    auto ok = Shot("dialog-ok.png");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(At(*ok, 420, 300), cream)) << "the box";
    EXPECT_FALSE(Near(At(*ok, 100, 540), sky)) << "the screen behind is dimmed";
    // The rectangle holds 520 by 70, or 36400, points; a count above 300 proves that text is
    // there, not what it says.
    EXPECT_GT(DarkPixels(*ok, 700, 470, 1220, 540), 300) << "the message";
    EXPECT_TRUE(Near(At(*ok, 960, 950), grass)) << "the OK button";

    auto yesNo = Shot("dialog-exit.png");
    ASSERT_TRUE(yesNo);
    EXPECT_TRUE(Near(At(*yesNo, 740, 950), grass)) << "Yes";
    EXPECT_TRUE(Near(At(*yesNo, 1180, 950), coral)) << "No";
    // This is the very point that was green in the OK dialog, so a leftover single button would
    // show up here.
    EXPECT_FALSE(Near(At(*yesNo, 960, 950), grass)) << "no OK button between them";

    auto picture = Shot("dialog-picture.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(At(*picture, 960, 540), coral)) << "the middle of the rainbow picture";

    auto loader = Shot("loader.png");
    ASSERT_TRUE(loader);
    EXPECT_TRUE(Near(At(*loader, 960, 700), cream)) << "the loader's card";
    EXPECT_GT(DarkPixels(*loader, 700, 640, 1220, 720), 200) << "its text line";

    auto splash = Shot("splash.png");
    ASSERT_TRUE(splash);
    EXPECT_TRUE(Near(At(*splash, 100, 540), sky));
    EXPECT_TRUE(Near(At(*splash, 520, 710), grass)) << "the progress bar has filled from the left";
    // Both points lie at the same height, 920 pixels apart, so the pair catches an empty bar as
    // well as a full one.
    EXPECT_FALSE(Near(At(*splash, 1440, 710), grass)) << "but not to the end";

    auto sceneLoader = Shot("scene-loader.png");
    ASSERT_TRUE(sceneLoader);
    EXPECT_TRUE(Near(At(*sceneLoader, 100, 100), cream)) << "the scene loader covers the whole screen";
    EXPECT_TRUE(Near(At(*sceneLoader, 720, 540), coral)) << "with its row of coloured dots";
}

}  // namespace
