/*
 * Scrolls a long list inside a masked view through simulated pointer and wheel input, and reads
 * the result from the content's anchored position. The fixture starts plain, with vertical
 * scrolling only, clamped and without inertia, and a test switches on the elastic, free or
 * inertial behaviour it looks at. The list can travel 1200 - 400 = 800 units, and most expected
 * numbers come from that range.
 */
#include "engine/ui/ScrollRect.hpp"

#include <cmath>
#include <vector>

#include "engine/ui/RectMask2D.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::ScrollRect;
using engine::Vector2;

// A 400 x 400 view (x and y from 300 to 700) over a list 1200 high that starts at its top.
class ScrollRectTest : public testsupport::UITest {
protected:
    ScrollRectTest() {
        engine::SceneObject* view = Box("Scroll View", nullptr, {500, 500}, {400, 400});
        view->AddComponent<engine::RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        engine::SceneObject* list = engine::SceneObject::Create("Content", view);
        content = list->AddComponent<engine::RectTransform>();
        // Anchored across the top edge with the pivot on top, the content has y = 0 at the start
        // of the list, and y grows to 800 as the content moves up to show its end.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1200};
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        // One frame runs before the test body, so that input meets a scroll view that has been
        // updated once.
        engine.RunFrame();
    }

    float Y() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerOnceTheDragBegins) {
    Press({500, 400});
    MoveTo({500, 420});
    // The reference is taken after the drag has begun, since the first movement may be partly used
    // up in recognising it. From here the content has to follow one to one.
    const float atBegin = Y();
    MoveTo({500, 520});
    EXPECT_FLOAT_EQ(Y() - atBegin, 100);
    MoveTo({500, 470});
    EXPECT_FLOAT_EQ(Y() - atBegin, 50);
    Release({500, 470});
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ClampedContentStopsAtBothEnds) {
    Drag({500, 500}, {500, 300}, 4);
    EXPECT_EQ(Y(), 0);
    // One drag moves the finger by 380, so two give at most 760. The third is needed to reach the
    // end at 800 and push against it.
    Drag({500, 310}, {500, 690}, 4);
    Drag({500, 310}, {500, 690}, 4);
    Drag({500, 310}, {500, 690}, 4);
    EXPECT_EQ(Y(), 800);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAfterOverscroll) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag({500, 600}, {500, 300}, 6);
    // Pulled past the top, it gives way by less than the finger moved.
    EXPECT_LT(Y(), 0);
    // The finger went down by 300, so a content that followed it freely would lie close to -300.
    EXPECT_GT(Y(), -280);
    engine.RunForSeconds(1);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ALetGoListKeepsItsSpeedAndSlowsDown) {
    scroll->inertia = true;
    // Five frames of 40 units each, upwards, so the speed at release is positive.
    Drag({500, 320}, {500, 520}, 5);
    ASSERT_GT(scroll->GetVelocity().y, 0);
    std::vector<float> speeds;
    for (int i = 0; i < 5; ++i) {
        const float before = Y();
        engine.RunFrame();
        EXPECT_GT(Y(), before);
        speeds.push_back(scroll->GetVelocity().y);
    }
    for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
}

TEST_F(ScrollRectTest, VelocityDecaysByTheDecelerationRatePerSecond) {
    scroll->inertia = true;
    // Without limits neither end can stop the content, and only the deceleration acts on the
    // speed.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->SetVelocity({0, 100});
    engine.RunForSeconds(1);
    EXPECT_NEAR(scroll->GetVelocity().y, 100 * scroll->decelerationRate, 0.5f);
    // It moved by the integral of the speed: about (1 - rate) / -ln(rate) of the start speed.
    const float expected = 100 * (1 - 0.135f) / -std::log(0.135f);
    // With a rate of 0.135 this is 100 x 0.865 / 2.0025, about 43.2 units. The rate is written out
    // above, so the number must be changed along with the default decelerationRate.
    EXPECT_NEAR(Y(), expected, 1.5f);
    scroll->StopMovement();
    const float stoppedAt = Y();
    engine.RunFrames(10);
    EXPECT_EQ(scroll->GetVelocity(), (Vector2{0, 0}));
    EXPECT_EQ(Y(), stoppedAt);
}

TEST_F(ScrollRectTest, NormalizedPositionsRoundTrip) {
    struct Case {
        float normalized;
        float contentY;
    };
    // Normalized 1 is the top and 0 the end, so y = (1 - normalized) x 800; 0.25 gives 600.
    for (const Case c : {Case{1, 0}, Case{0.25f, 600}, Case{0, 800}}) {
        SCOPED_TRACE(c.normalized);
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(Y(), c.contentY, 0.01f);
        EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), c.normalized, 1e-5f);
        // A frame must leave the position that was set as it is, without pulling it elsewhere.
        engine.RunFrame();
        EXPECT_NEAR(scroll->GetNormalizedPosition().y, c.normalized, 1e-5f);
    }
}

TEST_F(ScrollRectTest, TheWheelScrollsAndReportsTheNewPosition) {
    std::vector<Vector2> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    // Puts the pointer over the view, so that the wheel has something to scroll.
    MoveTo({500, 500});
    // Towards the user: further down the list.
    engine::Input::PushScroll({0, -2});
    engine.RunFrame();
    EXPECT_EQ(Y(), 2 * scroll->scrollSensitivity);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 1 - Y() / 800, 1e-5f);
    engine::Input::PushScroll({0, 5});
    engine.RunFrame();
    // Five notches back are more than the two that were scrolled, so the clamp stops the list at
    // its top.
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewRestsAtItsTop) {
    // 100 units in a view of 400 leave nothing to scroll. The normalized position then reads 0
    // although the content rests at its top, unlike for a long list, where the top is 1.
    content->sizeDelta.y = 100;
    Drag({500, 400}, {500, 600}, 4);
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
}

}  // namespace
