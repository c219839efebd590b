#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

using BindingExamplesSceneTest = testsupport::ScriptRunTest;

TEST_F(BindingExamplesSceneTest, SlidersSwitchesAndTheButtonMoveWhatTheyAreBoundTo) {
    ASSERT_EQ(Run(WriteScript("binding-examples.txt"), "BindingExamples", {"--virtual-clock"}), 0);
    auto before = Shot("before.png");
    auto after = Shot("after.png");
    auto off = Shot("off.png");
    ASSERT_TRUE(before && after && off);

    const engine::Color grass = engine::Color::FromHex(0x6CCB5F);
    // The checkmarks of the two switches, 70 pixels into each.
    const int y = 530, sun = 170, hat = 650;
    EXPECT_FALSE(Near(At(*before, sun, y), grass) || Near(At(*before, hat, y), grass)) << "both start off";
    EXPECT_TRUE(Near(At(*after, sun, y), grass)) << "a tap on the hat switched the sun on as well";
    EXPECT_TRUE(Near(At(*after, hat, y), grass));
    EXPECT_FALSE(Near(At(*off, sun, y), grass) || Near(At(*off, hat, y), grass)) << "and back off together";

    // The volume text sits right of its slider; its digit changed, so some of its pixels did.
    int changed = 0;
    for (int x = 1195; x < 1260; ++x)
        for (int row = 270; row < 330; ++row) changed += Near(At(*before, x, row), At(*after, x, row)) ? 0 : 1;
    EXPECT_GT(changed, 50);
}

}  // namespace
