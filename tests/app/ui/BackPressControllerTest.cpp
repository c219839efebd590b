/*
 * Presses the back key on a stack of two panels and checks what the controller makes of it. With a
 * panel above the base it steps back, at the base it asks whether to quit, and with a dialog
 * already open it quits without asking. Panel changes and dialogs take several frames, so Settle
 * runs before their result is read.
 */
#include <gtest/gtest.h>

#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIViewController.hpp"
#include "engine/input/Input.hpp"
#include "app/ui/UiTestSupport.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class BackKeyTest : public testsupport::AppUiTest {
protected:
    BackKeyTest() {
        Input::Reset();
        HardwareInputManager::Instance();
        a = MakePanel("A", root);
        b = MakePanel("B", root);
        controller = root->AddComponent<BackPressController>();
        stack = &a->ViewController();
        stack->Activate(a, UIType::BaseView);
        Settle();
    }
    ~BackKeyTest() override { Input::Reset(); }
    // Press and release get a frame each, so the engine sees the key go down and come up again,
    // and a later press counts as a new one.
    void PressBack() {
        Input::PushKey(KeyCode::Escape, true);
        engine.RunFrame();
        Input::PushKey(KeyCode::Escape, false);
        engine.RunFrame();
    }
    UIPopupBox& Dialog() { return *UIPopupBox::Instance(); }

    SceneObject* root = nullptr;
    UIPanel* a = nullptr;
    UIPanel* b = nullptr;
    BackPressController* controller = nullptr;
    UIViewController* stack = nullptr;
};

TEST_F(BackKeyTest, StepsBackWhileThereIsSomewhereToGo) {
    // B on top of the base A makes two entries. Going back leaves one, and no question is asked.
    stack->Activate(b, UIType::NormalView);
    Settle();
    PressBack();
    Settle();
    EXPECT_EQ(stack->mPanelStack.size(), 1u);
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Dialog().IsPanelActive);
}

TEST_F(BackKeyTest, AtTheBaseItAsksAndNoKeepsRunning) {
    PressBack();
    Settle();
    EXPECT_TRUE(Dialog().IsPanelActive);
    EXPECT_EQ(Dialog().Description->GetText(), "Exit App?");
    Dialog().OnNo();
    Settle();
    EXPECT_FALSE(Dialog().IsPanelActive);
    EXPECT_FALSE(engine.IsQuitRequested());
}

TEST_F(BackKeyTest, YesQuits) {
    PressBack();
    Settle();
    Dialog().OnYes();
    Settle();
    EXPECT_TRUE(engine.IsQuitRequested());
}

TEST_F(BackKeyTest, WithADialogOpenItQuitsAtOnce) {
    // The open dialog is a plain notice with no handler. The back key does not close it but
    // requests the quit within the frames of the press.
    Dialog().SetDataOk("Oops!", nullptr, EDialogBoxSizes::Medium_Landscape, false);
    Settle();
    PressBack();
    EXPECT_TRUE(engine.IsQuitRequested());
}

TEST_F(BackKeyTest, ADisabledControllerNoLongerListens) {
    controller->SetEnabled(false);
    PressBack();
    Settle();
    EXPECT_FALSE(Dialog().IsPanelActive);
}

}  // namespace
