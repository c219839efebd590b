#include <gtest/gtest.h>

#include "app/templates/SceneKit.hpp"
#include "app/ui/RectToCanvasPosition.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/LayoutDirection.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {
namespace {

// A screen with a painting view over all of it and a frame for the view to follow.
class RectToCanvasPositionTest : public testsupport::AppUiTest {
protected:
    RectToCanvasPositionTest() {
        engine::SceneObject* root = engine::SceneObject::Create("Screen");
        scenes::MakeCanvas(*root, 0);
        area = scenes::AddUiObject(root, "PaintArea");
        scenes::Stretch(area);
        canvas = area->AddComponent<kit::CanvasController>();
        frame = scenes::AddUiObject(root, "Frame");
    }
    // Places the frame and has the painting view follow it from the next frame on.
    engine::RectTransform* Follow(engine::Vector2 at, engine::Vector2 size) {
        engine::RectTransform* rect = scenes::Place(frame, {0, 0}, {0, 0}, at, size, {0, 0});
        frame->AddComponent<RectToCanvasPosition>()->_rt = canvas;
        return rect;
    }

    engine::SceneObject* area = nullptr;
    kit::CanvasController* canvas = nullptr;
    engine::SceneObject* frame = nullptr;
};

// The painting view takes the screen rectangle of the frame it follows, in whole pixels, and
// follows it when the frame moves.
TEST_F(RectToCanvasPositionTest, ThePaintingViewTakesExactlyTheFramesPlaceOnScreen) {
    engine::RectTransform* frameRect = Follow({300.4f, 200.7f}, {800.3f, 600.6f});
    engine.RunFrame();

    auto painted = [&] { return area->GetComponent<engine::RectTransform>()->GetWorldRect(); };
    const engine::Rect first = painted();
    EXPECT_EQ(first.x, 300);
    EXPECT_EQ(first.y, 200);
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 601) << "corners drop their fractions: 200.7 to 801.3 gives 200 to 801";

    frameRect->anchoredPosition = {100, 50};
    frameRect->sizeDelta = {400, 300};
    engine.RunFrame();
    EXPECT_EQ(painted(), (engine::Rect{100, 50, 400, 300}));
}

// The first frame already shows the page inside the frame, not fitted to where the painting view
// stood before it was moved there.
TEST_F(RectToCanvasPositionTest, TheFirstFrameShowsThePageInsideTheFrame) {
    auto page = std::make_shared<kit::BlankPageConfig>();
    page->size = {400, 300};
    canvas->page = page;
    Follow({300, 200}, {800, 400});
    engine.RunFrame();

    engine::SceneObject* shown = area->GetChildren().front();
    const engine::Rect pageRect = shown->GetComponent<engine::RectTransform>()->GetWorldRect();
    EXPECT_NEAR(pageRect.height, 400, 0.5) << "the page takes the frame's height";
    EXPECT_NEAR(pageRect.width, 400 * 400 / 300.0f, 0.5);
    EXPECT_NEAR(pageRect.x, 300 + (800 - pageRect.width) / 2, 0.5);
    EXPECT_NEAR(pageRect.y, 200, 0.5);
}

// On a mirrored (right-to-left) screen the frame stands at the mirrored place, and the painting
// view goes there too, the same size.
TEST_F(RectToCanvasPositionTest, ThePaintingViewFollowsTheFrameOnAMirroredScreen) {
    engine::LayoutDirection::SetRightToLeft(true);
    Follow({300, 200}, {800, 600});
    engine.RunFrame();
    const engine::Rect framed = frame->GetComponent<engine::RectTransform>()->GetWorldRect();
    const engine::Rect painted = area->GetComponent<engine::RectTransform>()->GetWorldRect();
    const engine::Rect own = area->GetComponent<engine::RectTransform>()->GetRect();
    engine::LayoutDirection::SetRightToLeft(false);
    EXPECT_NEAR(own.width, 800, 1) << "not turned inside out";
    EXPECT_GT(framed.x, engine::Screen::Width() / 2.0f - 400) << "the frame is mirrored";
    EXPECT_NEAR(painted.x, framed.x, 1);
    EXPECT_NEAR(painted.y, framed.y, 1);
    EXPECT_NEAR(painted.width, framed.width, 1);
    EXPECT_NEAR(painted.height, framed.height, 1);
}

}  // namespace
}  // namespace wobblo
