/*
 * Puts a stretched paint area and a hand-placed frame under one canvas, runs a frame of the
 * engine, and reads back the area's world rectangle.
 */
#include <gtest/gtest.h>

#include "app/templates/SceneKit.hpp"
#include "app/ui/RectToCanvasPosition.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {
namespace {

using RectToCanvasPositionTest = testsupport::AppUiTest;

// The painting view takes the screen rectangle of the frame it follows, in whole pixels, and
// follows it when the frame moves.
TEST_F(RectToCanvasPositionTest, ThePaintingViewTakesExactlyTheFramesPlaceOnScreen) {
    engine::SceneObject* root = engine::SceneObject::Create("Screen");
    scenes::MakeCanvas(*root, 0);
    engine::SceneObject* area = scenes::AddUiObject(root, "PaintArea");
    scenes::Stretch(area);
    auto* canvas = area->AddComponent<kit::CanvasController>();
    engine::SceneObject* frame = scenes::AddUiObject(root, "Frame");
    // Horizontally the corners are 300.4 and 300.4 + 800.3 = 1100.7. They become 300 and 1100,
    // hence the width of 800.
    auto* frameRect = scenes::Place(frame, {0, 0}, {0, 0}, {300.4f, 200.7f}, {800.3f, 600.6f}, {0, 0});
    frame->AddComponent<RectToCanvasPosition>()->_rt = canvas;
    engine.RunFrame();

    // Looks the rectangle up anew on each call, so it must be called after the frame that applies
    // a change.
    auto painted = [&] { return area->GetComponent<engine::RectTransform>()->GetWorldRect(); };
    const engine::Rect first = painted();
    EXPECT_EQ(first.x, 300);
    EXPECT_EQ(first.y, 200);
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 601) << "corners drop their fractions: 200.7 to 801.3 gives 200 to 801";

    // Whole numbers have no fraction to drop, so the area must match them exactly.
    frameRect->anchoredPosition = {100, 50};
    frameRect->sizeDelta = {400, 300};
    engine.RunFrame();
    EXPECT_EQ(painted(), (engine::Rect{100, 50, 400, 300}));
}

}  // namespace
}  // namespace wobblo
