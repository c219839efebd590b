#include <gtest/gtest.h>

#include "kit/CanvasCamera.hpp"

namespace {

TEST(CanvasCameraTest, ZoomKeepsThePointUnderTheFingerAndStaysOnThePage) {
    kit::CanvasCamera camera;
    camera.SetPage({1000, 500});
    camera.ZoomAround({250, 125}, 2);
    EXPECT_FLOAT_EQ(camera.zoom, 2);
    // The point stays at a quarter of the view, as it was before.
    const engine::Vector2 p = camera.ViewToPage({0.25f, 0.25f});
    EXPECT_NEAR(p.x, 250, 1e-3);
    EXPECT_NEAR(p.y, 125, 1e-3);

    camera.ZoomAround({0, 0}, 100);
    EXPECT_FLOAT_EQ(camera.zoom, camera.maxZoom);
    camera.ZoomAround({0, 0}, 0.001f);
    EXPECT_FLOAT_EQ(camera.zoom, 1);
    EXPECT_EQ(camera.UvRect(), (engine::Rect{0, 0, 1, 1}));
}

TEST(CanvasCameraTest, PanningStopsAtTheEdgesOfThePage) {
    kit::CanvasCamera camera;
    camera.SetPage({1000, 500});
    camera.ZoomAround({500, 250}, 2);
    struct Case {
        engine::Vector2 delta;
        engine::Vector2 origin;
    } cases[] = {{{-5000, 0}, {0, 125}}, {{5000, 5000}, {500, 250}}, {{-100, -100}, {400, 150}}};
    for (const Case& c : cases) {
        camera.Pan(c.delta);
        EXPECT_NEAR(camera.ViewOrigin().x, c.origin.x, 1e-3);
        EXPECT_NEAR(camera.ViewOrigin().y, c.origin.y, 1e-3);
    }
    // At the bottom-right of the page the texture rectangle (y up) starts at the bottom.
    camera.Pan({5000, 5000});
    EXPECT_EQ(camera.UvRect(), (engine::Rect{0.5f, 0, 0.5f, 0.5f}));
}

}  // namespace
