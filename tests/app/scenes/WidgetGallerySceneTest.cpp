/*
 * Runs the program on a script with a virtual clock and judges the run by its exit code and by the
 * screenshots the script saves. The first test compares single pixels and counts of dark pixels
 * before and after the input. The second feeds in scripts that cannot succeed and tells the two
 * kinds of failure apart by exit code.
 */
#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

using WidgetGallerySceneTest = testsupport::ScriptRunTest;

TEST_F(WidgetGallerySceneTest, AScriptTapsScrollsAndTypesAndTheScreenShowsIt) {
    ASSERT_EQ(Run(WriteScript("widget-gallery.txt"), "WidgetGallery", {"--virtual-clock"}), 0);
    auto before = Shot("before.png");
    auto after = Shot("after.png");
    ASSERT_TRUE(before && after);
    // The pixel positions below fit a picture 1920 wide, so the width is settled first.
    ASSERT_EQ(before->GetWidth(), 1920);

    const engine::Color grass = engine::Color::FromHex(0x6CCB5F);
    const engine::Color sky = engine::Color::FromHex(0x4FC3F7);
    EXPECT_FALSE(Near(At(*before, 425, 605), grass)) << "Dog starts switched off";
    EXPECT_TRUE(Near(At(*after, 425, 605), grass)) << "the tap switched Dog on";
    EXPECT_FALSE(Near(At(*after, 125, 605), grass)) << "and Cat off, as one of a group";

    EXPECT_TRUE(Near(At(*before, 1460, 218), sky)) << "the first row is sky blue";
    EXPECT_FALSE(Near(At(*after, 1460, 218), sky)) << "the drag scrolled it away";

    // The name field's text area: empty (only the light placeholder) before, dark letters after.
    EXPECT_EQ(DarkPixels(*before, 110, 940, 500, 1010), 0);
    EXPECT_GT(DarkPixels(*after, 110, 940, 500, 1010), 200);
}

TEST_F(WidgetGallerySceneTest, AFailingStepEndsTheRunWithItsLine) {
    // An ofstream does not create folders, and these scripts are written directly rather than
    // through WriteScript.
    testsupport::fs::create_directories(folder);
    std::ofstream(folder / "bad.txt") << "wait 2 frames\nexpect-text \"Nobody wrote this\"\n";
    EXPECT_EQ(Run(folder / "bad.txt", "WidgetGallery", {"--virtual-clock"}), 1);
    std::ofstream(folder / "broken.txt") << "wait 2 frames\ntap here\n";
    EXPECT_EQ(Run(folder / "broken.txt", "WidgetGallery", {"--virtual-clock"}), 2) << "a malformed script does not start";
}

}  // namespace
