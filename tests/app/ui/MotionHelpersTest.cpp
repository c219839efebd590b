/*
 * Checks input, orientation, movement and event helpers one at a time. A test feeds made-up device
 * state into Input, Device or Screen, or changes a transform or toggle, then usually runs frames
 * so that the component can react. Results are read from transforms or from counters and lists
 * that listeners fill. Several of the events are static and outlive a test, so listeners that
 * capture locals are registered under the fixture's address where they must be removed by hand.
 */
#include <gtest/gtest.h>

#include "app/ui/BaseEventTrigger.hpp"
#include "app/ui/DeviceOrientationCheck.hpp"
#include "app/ui/FixTransform.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/OnToggleEvents.hpp"
#include "app/ui/ParallaxUGUI.hpp"
#include "app/ui/UIShowHideAnimations.hpp"
#include "app/ui/selfDestroy.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class MotionHelpersTest : public testsupport::EngineTest {
protected:
    // Input, screen and orientation are global state, so each test starts from known values. The
    // 1080 height also enters the expected slide distance in the last test.
    MotionHelpersTest() {
        Input::Reset();
        Screen::Set(1920, 1080, 96);
        Device::ClearOrientation();
    }
    // Clears input and orientation again for whichever test follows. The screen size is not
    // restored here, so a test that changes it has to put it back itself.
    ~MotionHelpersTest() override {
        Input::Reset();
        Device::ClearOrientation();
    }
    // Press and release get a frame each so that the watcher sees two separate changes. A tap thus
    // takes two frames, and two taps in a row fall well within the 0.3 s of a double click.
    void Tap(Vector2 at) {
        Input::PushMouseButton(0, true, at);
        engine.RunFrame();
        Input::PushMouseButton(0, false, at);
        engine.RunFrame();
    }
};

// Needs no engine, since SwipeOf depends only on its arguments. The move is judged by its
// direction at length 1, and the smaller component must stay within the tolerance of 0.3. From
// (100, 100) to (400, 120) the sideways share is about 0.07, which gives RIGHT, while a diagonal
// has 0.71 on both axes and gives NONE. Y grows upwards.
TEST(SwipeOf, DirectionTable) {
    struct Case {
        Vector2 down, up;
        SwipeDirection expected;
    };
    const Case cases[] = {
        {{100, 100}, {100, 400}, SwipeDirection::UP},
        {{100, 400}, {110, 100}, SwipeDirection::DOWN},
        {{100, 100}, {400, 120}, SwipeDirection::RIGHT},
        {{400, 100}, {100, 90}, SwipeDirection::LEFT},
        {{100, 100}, {300, 300}, SwipeDirection::NONE},  // 45 degrees: both about 0.71
        {{100, 100}, {100, 100}, SwipeDirection::NONE},  // a tap
    };
    for (const Case& c : cases) EXPECT_EQ(HardwareInputManager::SwipeOf(c.down, c.up, 0.3f), c.expected);
}

TEST_F(MotionHelpersTest, TapsGiveClicksAndQuickSecondTapsDoubleClicks) {
    HardwareInputManager::Instance();
    int clicks = 0, doubles = 0, downs = 0, ups = 0;
    HardwareInputManager::OnClick.AddListener([&](Vector2) { ++clicks; });
    HardwareInputManager::OnDoubleClick.AddListener([&](Vector2) { ++doubles; });
    HardwareInputManager::OnDown.AddListener([&](Vector2) { ++downs; });
    HardwareInputManager::OnUp.AddListener([&](Vector2) { ++ups; });
    engine.RunFrame();
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    // The second tap raises a double click instead of another click, so the final click count of 2
    // comes from the first and third taps. Down and up are raised for each of the three.
    Tap({500, 500});
    EXPECT_EQ(doubles, 1) << "within 0.3 s";
    // Longer than the 0.3 s window, so the next tap starts afresh as a single click.
    engine.RunForSeconds(0.5);
    Tap({500, 500});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 3);
}

TEST_F(MotionHelpersTest, AHeldArrowKeyGivesOneSwipeAndBackFiresOncePerPress) {
    HardwareInputManager::Instance();
    std::vector<SwipeDirection> swipes;
    int backs = 0;
    HardwareInputManager::OnSwipe.AddListener([&](SwipeDirection d) {
        // NONE is left out so that the list holds real directions only.
        if (d != SwipeDirection::NONE) swipes.push_back(d);
    });
    HardwareInputManager::OnBack.AddListener([&] { ++backs; }, this);
    engine.RunFrame();
    Input::PushKey(KeyCode::RightArrow, true);
    // The key stays down for ten frames, yet one swipe is expected: the press counts, not the
    // holding.
    engine.RunFrames(10);
    Input::PushKey(KeyCode::RightArrow, false);
    engine.RunFrame();
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::RIGHT}));

    Input::PushKey(KeyCode::Escape, true);
    engine.RunFrames(5);
    Input::PushKey(KeyCode::Escape, false);
    engine.RunFrame();
    EXPECT_EQ(backs, 1);
    // OnBack keeps its listeners when the watcher goes away, and this one refers to a local
    // counter, so it must be removed before the test returns.
    HardwareInputManager::OnBack.RemoveListeners(this);
}

TEST_F(MotionHelpersTest, DestroyingTheWatcherDropsPointerSubscribersButKeepsBack) {
    HardwareInputManager& watcher = HardwareInputManager::Instance();
    HardwareInputManager::OnClick.AddListener([](Vector2) {});
    HardwareInputManager::OnBack.AddListener([] {}, this);
    // Destroys at once, so the listeners can be checked without running a frame.
    DestroyImmediate(&watcher.GetSceneObject());
    EXPECT_FALSE(HardwareInputManager::OnClick.HasListeners());
    EXPECT_TRUE(HardwareInputManager::OnBack.HasListeners());
    HardwareInputManager::OnBack.RemoveListeners(this);
}

TEST_F(MotionHelpersTest, OrientationEventsOnlyForUprightChanges) {
    std::vector<DeviceOrientation> seen;
    std::vector<Vector2> sizes;
    DeviceOrientationCheck::OnOrientationChange.AddListener([&](DeviceOrientation o) { seen.push_back(o); }, this);
    DeviceOrientationCheck::OnResolutionChange.AddListener([&](Vector2 s) { sizes.push_back(s); }, this);
    // Set before the checker exists, so that Portrait is its starting point and not a change to
    // report.
    Device::SetOrientation(DeviceOrientation::Portrait);
    DeviceOrientationCheck::Instance();
    engine.RunFrame();
    // Lying flat is not an upright orientation. A whole second passes without an event, and the
    // later list holds LandscapeLeft alone.
    Device::SetOrientation(DeviceOrientation::FaceUp);
    engine.RunForSeconds(1);
    EXPECT_TRUE(seen.empty());
    Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    engine.RunForSeconds(0.5);
    EXPECT_EQ(seen, (std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft}));
    Screen::Set(1280, 720, 96);
    engine.RunForSeconds(0.5);
    EXPECT_EQ(sizes, (std::vector<Vector2>{{1280, 720}}));
    DeviceOrientationCheck::OnOrientationChange.RemoveListeners(this);
    DeviceOrientationCheck::OnResolutionChange.RemoveListeners(this);
    // Later tests expect the full-HD size, and the fixture's destructor does not restore it.
    Screen::Set(1920, 1080, 96);
}

TEST_F(MotionHelpersTest, InfiniteScrollObjectsComeBackFromTheOtherSide) {
    SceneObject* background = SceneObject::Create("background");
    auto* area = background->AddComponent<RectTransform>();
    // Centred on its parent, a width of 1000 gives the edges -500 and 500 that are expected below.
    area->sizeDelta = {1000, 500};
    SceneObject* layer = SceneObject::Create("clouds", background);
    layer->AddComponent<RectTransform>()->StretchToParent();
    auto* cloud = SceneObject::Create("cloud", layer)->AddComponent<RectTransform>();
    cloud->sizeDelta = {100, 50};
    cloud->anchoredPosition = {500, 0};  // left edge at 450, the rectangle ends at 500

    auto* parallax = background->AddComponent<ParallaxUGUI>();
    parallax->StartParallax = true;
    parallax->Speed = 60;  // one unit a frame
    ParallaxElement element;
    element.Layer = layer;
    // The list stores a copy of the element, so the computed edges have to be read from Layers[0],
    // not from the local variable.
    parallax->Layers.push_back(element);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(parallax->Layers[0].MinEdge, -500);
    EXPECT_FLOAT_EQ(parallax->Layers[0].MaxEdge, 500);

    // The left edge starts at 450 and moves one unit a frame, so it reaches 500 after 50 frames,
    // counting the one already run. The cloud is then placed half its width outside the other
    // side: -500 - 50 = -550.
    ASSERT_TRUE(engine.RunUntil([&] { return cloud->anchoredPosition.x < 0; }, 100));
    EXPECT_EQ(engine.FrameCount(), 50u) << "it left when its left edge reached the right edge";
    EXPECT_FLOAT_EQ(cloud->anchoredPosition.x, -550) << "its right edge touches the left edge from outside";
}

TEST_F(MotionHelpersTest, SelfDestroyRemovesTheWholeHierarchyOrSwitchesItselfOff) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root);
    Ref<SceneObject> rootRef(root);
    // The component sits on the child, but the root is what disappears, somewhere between 0.45 s
    // and 0.55 s.
    child->AddComponent<selfDestroy>();
    engine.RunForSeconds(0.45);
    EXPECT_TRUE(rootRef);
    engine.RunForSeconds(0.1);
    EXPECT_FALSE(rootRef);

    SceneObject* other = SceneObject::Create("other");
    auto* disabler = other->AddComponent<selfDestroy>();
    disabler->shouldDisable = true;
    // Switching off and on enables the component again with shouldDisable already set.
    other->SetActive(false);
    other->SetActive(true);
    engine.RunForSeconds(0.6);
    EXPECT_FALSE(other->IsActiveSelf());
    // The object is only inactive; it still exists.
    EXPECT_TRUE(Ref<SceneObject>(other));
}

TEST_F(MotionHelpersTest, FixTransformHoldsItsWorldPlace) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent);
    child->GetTransform().localPosition = {10, 20};
    // The world place is taken here, while the parent is still at the origin and the child's local
    // position equals its world position. The parent's later move and 30 degree turn must be
    // cancelled within one frame.
    child->AddComponent<FixTransform>();
    parent->GetTransform().localPosition = {300, 300};
    parent->GetTransform().localEulerAngles.z = 30;
    engine.RunFrame();
    EXPECT_NEAR(child->GetTransform().GetPosition().x, 10, 1e-3);
    EXPECT_NEAR(child->GetTransform().GetPosition().y, 20, 1e-3);
    EXPECT_NEAR(child->GetTransform().GetRotationZ(), 0, 1e-4);
}

TEST_F(MotionHelpersTest, ToggleEventsSplitOnAndOffWhileEnabled) {
    SceneObject* o = SceneObject::Create("switch");
    auto* toggle = o->AddComponent<Toggle>();
    auto* events = o->AddComponent<OnToggleEvents>();
    int on = 0, off = 0;
    events->OnToggleOn.AddListener([&] { ++on; });
    events->OnToggleOff.AddListener([&] { ++off; });
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
    events->SetEnabled(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(on, 1);
    // Disabling removes the subscription from the toggle itself, rather than leaving a listener
    // that ignores the calls.
    EXPECT_FALSE(toggle->onValueChanged.HasListeners());
}

TEST_F(MotionHelpersTest, BaseEventTriggerRaisesItsLifecycle) {
    SceneObject* o = SceneObject::Create("o");
    // Kept inactive until the listeners are attached; otherwise the enable event would be raised
    // before anyone could hear it.
    o->SetActive(false);
    auto* trigger = o->AddComponent<BaseEventTrigger>();
    std::vector<std::string> seen;
    trigger->eStart.AddListener([&] { seen.push_back("start"); });
    trigger->eEnable.AddListener([&] { seen.push_back("enable"); });
    trigger->eDisable.AddListener([&] { seen.push_back("disable"); });
    trigger->eDestroy.AddListener([&] { seen.push_back("destroy"); });
    o->SetActive(true);
    engine.RunFrame();
    Destroy(o);
    // Gives the destruction a frame to complete, so that disable and destroy have both been
    // recorded.
    engine.RunFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"enable", "start", "disable", "destroy"}));
}

TEST_F(MotionHelpersTest, SlideInAndOutOneAndAHalfScreensAway) {
    SceneObject* o = SceneObject::Create("panel");
    auto* rect = o->AddComponent<RectTransform>();
    auto* slide = o->AddComponent<UIShowHideAnimations>();
    slide->TargetPosition = {100, 50, 0};
    slide->_fadeOutDirection = FadeOutDirection::Y_Axis_Negative;
    int shown = 0, hidden = 0;
    slide->CallBackOnFadeIn.AddListener([&] { ++shown; });
    slide->CallBackOnFadeOut.AddListener([&] { ++hidden; });

    slide->ShowAnimation();
    // Halfway through the slide: x is between its start and the target, and the callback has to
    // wait for the end.
    engine.RunForSeconds(0.25);
    EXPECT_GT(rect->anchoredPosition.x, 0);
    EXPECT_LT(rect->anchoredPosition.x, 100);
    EXPECT_EQ(shown, 0);
    engine.RunForSeconds(0.3);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{100, 50}));
    EXPECT_EQ(shown, 1);

    slide->HideAnimation();
    engine.RunForSeconds(0.55);
    // One and a half screen heights downwards: -1.5 * 1080 = -1620. The x of the target is dropped
    // and returns to 0.
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, -1620}));
    EXPECT_EQ(hidden, 1);
}

}  // namespace
