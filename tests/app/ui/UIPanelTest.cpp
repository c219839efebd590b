/*
 * Drives panels through the view stack they share and checks which ones are shown, what the stack
 * holds and which events are raised. Panels come from MakePanel under one root, and Stack() hooks
 * a recorder to the event for landing on the last panel. A test activates panels, settles so that
 * the fades finish, and clears the record before the step it examines, so that only that step's
 * events remain. The later tests work on a single panel's own show, hide and visibility callbacks.
 */
#include <gtest/gtest.h>

#include "app/ui/UIViewController.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "app/ui/UiTestSupport.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class UIPanelTest : public testsupport::AppUiTest {
protected:
    // Null until the first MakePanel call, which creates the canvas and stores it here; later
    // calls reuse it, and that puts their panels on the same stack.
    SceneObject* root = nullptr;
    std::vector<bool> landed;

    // Whichever panel of the root is passed, the stack is the same. Call it once per test, because
    // each call adds another listener and events would be recorded twice.
    UIViewController& Stack(UIPanel* any) {
        UIViewController& stack = any->ViewController();
        stack.OnLandedOnLastPanel.AddListener([this](bool last) { landed.push_back(last); });
        return stack;
    }
};

TEST_F(UIPanelTest, BackFromANormalViewShowsTheBaseAgain) {
    UIPanel* a = MakePanel("A", root);
    UIPanel* b = MakePanel("B", root);
    UIViewController& stack = Stack(a);
    stack.Activate(a, UIType::BaseView);
    stack.Activate(b, UIType::NormalView);
    Settle();
    EXPECT_TRUE(Hidden(a)) << "a normal view hides the panel beneath";
    landed.clear();
    stack.Back();
    Settle();
    EXPECT_TRUE(Hidden(b));
    EXPECT_TRUE(Shown(a));
    // The value true says that the panel now on top is the last one left.
    EXPECT_EQ(landed, (std::vector<bool>{true}));
}

TEST_F(UIPanelTest, BackFromAStackedViewLeavesTheBaseAsItWas) {
    UIPanel* a = MakePanel("A", root);
    UIPanel* b = MakePanel("B", root);
    UIViewController& stack = Stack(a);
    stack.Activate(a, UIType::BaseView);
    stack.Activate(b, UIType::StackedView);
    Settle();
    EXPECT_TRUE(Shown(a)) << "an overlay keeps the panel beneath";
    landed.clear();
    int activations = 0;
    // Subscribed after the first activation has settled, so only a second showing would be
    // counted.
    a->CallBackOnActivate.AddListener([&] { ++activations; });
    stack.Back();
    Settle();
    EXPECT_TRUE(Hidden(b));
    EXPECT_EQ(activations, 0) << "not shown again";
    EXPECT_EQ(landed, (std::vector<bool>{true}));
}

TEST_F(UIPanelTest, BackOnTheBaseEmptiesTheStackWithoutAnEvent) {
    UIPanel* a = MakePanel("A", root);
    UIViewController& stack = Stack(a);
    stack.Activate(a, UIType::BaseView);
    Settle();
    landed.clear();
    stack.Back();
    Settle();
    // With nothing beneath the base there is no panel to land on, hence no event.
    EXPECT_TRUE(stack.mPanelStack.empty());
    EXPECT_TRUE(Hidden(a));
    EXPECT_TRUE(landed.empty());
    stack.Back();  // an empty stack ignores it
}

TEST_F(UIPanelTest, ActivatingAPanelFromInsideTheStackMovesItToTheTop) {
    UIPanel* a = MakePanel("A", root);
    UIPanel* b = MakePanel("B", root);
    UIPanel* c = MakePanel("C", root);
    UIViewController& stack = Stack(a);
    stack.Activate(a, UIType::BaseView);
    stack.Activate(b, UIType::NormalView);
    stack.Activate(c, UIType::NormalView);
    // The stack goes from a, b, c to a, c, b: the existing entry moves and no second one is added.
    // Going back from b therefore leads to c.
    stack.Activate(b, UIType::NormalView);
    std::vector<UIPanel*> order;
    for (auto& entry : stack.mPanelStack) order.push_back(entry.mPanel.Get());
    EXPECT_EQ(order, (std::vector<UIPanel*>{a, c, b}));
    Settle();
    EXPECT_TRUE(Hidden(c));
    stack.Back();
    Settle();
    EXPECT_TRUE(Shown(c));

    bool called = false;
    stack.Activate(c, UIType::NormalView, [&] { called = true; });
    EXPECT_FALSE(called) << "the panel already on top is ignored";
}

TEST_F(UIPanelTest, AHideRightAfterAShowWins) {
    UIPanel* a = MakePanel("A", root);
    int activated = 0;
    a->OnActivate.AddListener([&] { ++activated; });
    a->ActivatePanel();
    // Called in the same frame as the show, before the fade could finish. The activation event
    // belongs to the end of the show and must not come late from the cancelled one.
    a->DeactivatePanel();
    Settle();
    EXPECT_TRUE(Hidden(a));
    EXPECT_EQ(activated, 0);
}

TEST_F(UIPanelTest, CallbacksComeInOrderAroundTheFade) {
    UIPanel* a = MakePanel("A", root);
    // Lets the panel reach its initial hidden state first, so that the alpha recorded at "ready"
    // is 0. std::to_string prints it with six decimals.
    Settle();
    std::vector<std::string> seen;
    a->CallBackOnReadyToActivate.AddListener([&] { seen.push_back("ready " + std::to_string(a->GetCanvasGroup()->alpha)); });
    a->OnReadyToActivate.AddListener([&] { seen.push_back("ready event"); });
    a->CallBackOnActivate.AddListener([&] { seen.push_back(a->IsPanelActive ? "active" : "inactive"); });
    a->OnActivate.AddListener([&] { seen.push_back("active event"); });
    a->ActivatePanel();
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"ready 0.000000", "ready event", "active", "active event"}));
}

TEST_F(UIPanelTest, DisableObjectOnDeactivationSwitchesOffWhenTheHideStarts) {
    UIPanel* a = MakePanel("A", root, true);
    Settle();
    a->DisableObjectOnDeactivation = true;
    a->DeactivatePanel();
    // Two frames are far shorter than the 0.2 s fade, so an inactive object here cannot be the
    // result of waiting for the fade to end.
    engine.RunFrames(2);
    EXPECT_FALSE(a->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(a->IsPanelActive);
}

TEST_F(UIPanelTest, ABackButtonWithDestroyOnBackRemovesThePanelAfterItsFade) {
    UIPanel* a = MakePanel("A", root);
    SceneObject* object = scenes::AddUiObject(root, "B");
    scenes::Stretch(object);
    // Built by hand rather than with MakePanel, which returns a panel that is already active: the
    // back button and DestroyOnBack have to be set before activation.
    object->SetActive(false);
    Button* back = scenes::AddButton(object, "Back", "Back", scenes::Palette::Coral, {200, 100});
    auto* b = object->AddComponent<UIPanel>();
    b->BackButtons.emplace_back(back);
    b->DestroyOnBack = true;
    object->SetActive(true);

    UIViewController& stack = Stack(a);
    stack.Activate(a, UIType::BaseView);
    stack.Activate(b, UIType::NormalView);
    Settle();
    // Watches the object without keeping it alive, so it can be tested after the destruction.
    Ref<SceneObject> ref(object);
    back->onClick.Invoke();
    engine.RunFrames(3);
    EXPECT_TRUE(ref) << "still fading out";
    Settle();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Shown(a));
}

TEST_F(UIPanelTest, TheOnScreenCheckReportsEachChangeOnce) {
    UIPanel* a = MakePanel("A", root, true);
    a->CheckForVisiblity = true;
    int visible = 0, invisible = 0;
    a->OnBecomeVisible = [&] { ++visible; };
    a->OnBecomeInvisible = [&] { ++invisible; };
    Settle();
    EXPECT_EQ(visible, 1);
    auto* rect = a->GetRectTransform();
    // The panel is as wide as the 1920 screen, so a shift of 5000 takes it completely outside.
    rect->anchoredPosition = {5000, 0};
    engine.RunFrames(3);
    EXPECT_EQ(invisible, 1);
    rect->anchoredPosition = {0, 0};
    engine.RunFrames(3);
    EXPECT_EQ(visible, 2);

    a->GetCanvasGroup()->alpha = 0;
    engine.RunFrame();
    EXPECT_EQ(invisible, 2) << "an invisible panel counts as off screen";
    // The alpha is still 0, so this switch alone makes the panel count as visible again.
    a->CheckOnlyBoundsVisibility = true;
    engine.RunFrame();
    EXPECT_EQ(visible, 3) << "unless only its bounds count";
}

}  // namespace
