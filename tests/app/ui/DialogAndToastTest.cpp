/*
 * Exercises the shared dialog box and the toast notification by advancing the fixture's engine in
 * frames or seconds. The dialog tests fill the box through a SetData call, let the fade play,
 * press a button by calling its method and check that the chosen handler runs only once the
 * fade-out has ended. The toast tests follow its timer and its place relative to an open dialog.
 * Both objects come from Instance(), and the dialog survives scene changes, so the tests also
 * cover handlers left pending and duplicate boxes.
 */
#include <gtest/gtest.h>

#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/ui/RectTransform.hpp"
#include "app/ui/UiTestSupport.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class DialogTest : public testsupport::AppUiTest {
protected:
    DialogTest() { SceneManager::RegisterScene("Next", [](Scene&) { SceneObject::Create("content"); }); }
    UIPopupBox& Box() { return *UIPopupBox::Instance(); }
    // A button that is missing counts as inactive, so the checks need no null test of their own.
    bool Active(const Ref<SceneObject>& button) { return button && button->IsActiveSelf(); }
};

TEST_F(DialogTest, SizesLeaveTheMarginsOfTheCanvas) {
    struct Case {
        int width, height;
        EDialogBoxSizes size;
        Vector2 box;
    };
    // The sizes follow from fixed margins. At a height of 1080, Medium leaves 100 free and Small
    // 150; the portrait case leaves 100 of the width and 25 of the height.
    const Case cases[] = {
        {1920, 1080, EDialogBoxSizes::Medium_Landscape, {1270, 980}},
        {1920, 1080, EDialogBoxSizes::Small_Landscape, {920, 930}},
        {1080, 1920, EDialogBoxSizes::Large_Portrait, {980, 1895}},
    };
    for (const Case& c : cases) {
        Screen::Set(c.width, c.height, 96);
        // The frame lets the canvas take up the new screen size before the dialog is fitted to it.
        engine.RunFrame();
        Box().AdjustDialogSize(c.size);
        EXPECT_EQ(Box().ContainerPanel->GetSize(), c.box) << static_cast<int>(c.size);
    }
}

TEST_F(DialogTest, TheChosenHandlerRunsOnceAfterTheFadeOut) {
    int yes = 0, no = 0;
    Box().SetDataYesNo("Would you like to clear the painting?", [&] { ++yes; }, [&] { ++no; },
                       EDialogBoxSizes::Medium_Landscape, false);
    Settle();
    EXPECT_TRUE(Box().IsPanelActive);
    EXPECT_EQ(Box().Description->GetText(), "Would you like to clear the painting?");
    EXPECT_TRUE(Active(Box().YesButton) && Active(Box().NoButton));
    EXPECT_FALSE(Active(Box().OKButton));

    Box().OnYes();
    // Three frames are still inside the fade-out, so a handler that ran at the press would show up
    // here.
    engine.RunFrames(3);
    EXPECT_EQ(yes, 0) << "not before the fade-out has finished";
    Settle();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    // The handler is dropped once it has run. Opening and closing the box again below proves that
    // no copy of it is left to fire.
    EXPECT_FALSE(Box().CallBackOnDeactivate.HasListeners());
    Box().ActivatePanel();
    Settle();
    Box().DeactivatePanel();
    Settle();
    EXPECT_EQ(yes, 1) << "only once";
}

TEST_F(DialogTest, NoWithoutAHandlerJustCloses) {
    // A null handler is allowed: the button then closes the box and nothing else happens.
    Box().SetDataYesNo("Exit App?", [] {}, nullptr, EDialogBoxSizes::Medium_Landscape, false);
    Settle();
    Box().OnNo();
    Settle();
    EXPECT_FALSE(Box().IsPanelActive);
    EXPECT_EQ(Box().GetCanvasGroup()->alpha, 0);
}

TEST_F(DialogTest, NewContentReplacesButtonsAndDropsTheOldHandlers) {
    int oldYes = 0, ok = 0;
    Box().SetDataYesNo("Question", [&] { ++oldYes; }, nullptr, EDialogBoxSizes::Medium_Landscape, false);
    // Only two frames, so the new content arrives before the question has settled. It must replace
    // the visible buttons as well as the handlers that belong to them.
    engine.RunFrames(2);
    Box().SetDataOk("Notice", [&] { ++ok; }, EDialogBoxSizes::Medium_Landscape, false);
    Settle();
    EXPECT_TRUE(Active(Box().OKButton));
    EXPECT_FALSE(Active(Box().YesButton) || Active(Box().NoButton) || Active(Box().CloseButton));
    Box().OnOk();
    Settle();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(oldYes, 0);
}

TEST_F(DialogTest, ASceneChangeClosesTheDialogWithoutHandlers) {
    int ok = 0;
    Box().SetDataOk("Oops!", [&] { ++ok; }, EDialogBoxSizes::Medium_Landscape, false);
    Settle();
    Box().OnOk();
    // No frame runs between the press and the scene change, so the handler is still waiting for
    // the fade-out. The change must drop it, which is why ok stays 0.
    SceneManager::LoadScene("Next");
    Settle();
    EXPECT_FALSE(Box().IsPanelActive);
    EXPECT_EQ(ok, 0);
    EXPECT_NE(UIPopupBox::Instance(), nullptr) << "the dialog box survives the scene change";
}

TEST_F(DialogTest, AnEmptyPictureLeavesTheDialogAlone) {
    int ok = 0;
    Box().SetDataOk("Hello", [&] { ++ok; }, EDialogBoxSizes::Medium_Landscape, false);
    // Closed without pressing OK, so the handler has not run and ok is still 0 when it is called
    // directly below.
    Box().DeactivatePanel();
    Settle();
    // A null picture is ignored as a whole: the box stays closed and keeps the callbacks of the
    // earlier notice.
    Box().SetDataImageAnnouncement(nullptr, [] {}, EDialogBoxSizes::Large_Landscape);
    Settle();
    EXPECT_FALSE(Box().IsPanelActive);
    ASSERT_TRUE(Box().OnClickOk);
    Box().OnClickOk();
    EXPECT_EQ(ok, 1) << "the callbacks stay";

    // With a real picture the box opens, and the close button takes the place of the description.
    // The null handler does not prevent this.
    Box().SetDataImageAnnouncement(Shapes::Circle(200), nullptr, EDialogBoxSizes::Large_Landscape);
    Settle();
    EXPECT_TRUE(Box().IsPanelActive);
    EXPECT_TRUE(Active(Box().CloseButton));
    EXPECT_FALSE(Box().Description->GetSceneObject().IsActiveSelf());
}

TEST_F(DialogTest, ASecondDialogBoxInANewSceneDeletesItself) {
    UIPopupBox* first = UIPopupBox::Instance();
    // The scene builds a second box from the same template while the first is still alive. The
    // newcomer has to give way, so that pointers to the first stay valid.
    SceneManager::RegisterScene("WithDialog", [](Scene&) { Resources::Load("PopUpBox")->Instantiate(); });
    SceneManager::LoadScene("WithDialog");
    engine.RunFrames(2);
    EXPECT_EQ(CountLog("Deleting duplicate"), 1);
    EXPECT_EQ(engine.FindObjectsByType<UIPopupBox>(true).size(), 1u);
    EXPECT_EQ(UIPopupBox::Instance(), first);
}

TEST_F(DialogTest, AMissingTemplateIsLoggedAndIgnored) {
    // The template is removed before the first call to Instance(), which would otherwise have
    // created the box already.
    engine.resources.erase("PopUpBox");
    EXPECT_EQ(UIPopupBox::Instance(), nullptr);
    EXPECT_EQ(CountLog("The template 'PopUpBox' could not be loaded"), 1);
}

class ToastTest : public testsupport::AppUiTest {
protected:
    UIToastNotification& Toast() { return *UIToastNotification::Instance(); }
    std::string Shown() {
        UIToastNotification& t = Toast();
        // A hidden toast reads as empty whatever its label holds, so a test that wants to know
        // whether the text was cleared has to read the label itself.
        return t.IsPanelActive ? t.GetToastText()->GetText() : "";
    }
};

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndKeepsItsFullTime) {
    Toast().TriggerToast("Config Loaded...", 2);
    // The first toast would end at 2 seconds; the second starts at 1.5 and ends at 6.5. The checks
    // fall at 2.5, 6 and 7 seconds: after the first timer's end, shortly before the second's, and
    // after it.
    engine.RunForSeconds(1.5);
    Toast().TriggerToast("Check Your Connection!", 5);
    engine.RunForSeconds(1);
    EXPECT_EQ(Shown(), "Check Your Connection!");
    engine.RunForSeconds(3.5);
    EXPECT_EQ(Shown(), "Check Your Connection!") << "the first toast's timer does not hide it";
    engine.RunForSeconds(1);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Toast().GetToastText()->GetText(), "");
}

TEST_F(ToastTest, AToastWithoutTimeStaysUntilKilled) {
    // A duration of 0 means no timer at all, not a toast that ends at once.
    Toast().TriggerToast("Downloading...", 0);
    engine.RunForSeconds(30);
    EXPECT_EQ(Shown(), "Downloading...");
    Toast().KillToast();
    Settle();
    EXPECT_EQ(Shown(), "");
}

TEST_F(ToastTest, TheToastDrawsAboveTheDialog) {
    UIPopupBox::Instance();
    EXPECT_GT(Toast().GetCanvas()->sortingOrder, UIPopupBox::Instance()->GetCanvas()->sortingOrder);
    EXPECT_EQ(Toast().GetSceneObject().GetParent()->GetName(), "ToastContainer");
}

TEST_F(ToastTest, AToastNeverCoversTheButtonsOfAnOpenDialog) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x
    // = 10 and one starting there are apart.
    auto overlaps = [](Rect a, Rect b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    const struct {
        const char* dialog;
        EDialogBoxSizes size;
    } cases[] = {{"ok", EDialogBoxSizes::Medium_Landscape}, {"yes-no", EDialogBoxSizes::Medium_Landscape},
                 {"yes-no", EDialogBoxSizes::Small_Landscape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(static_cast<int>(c.size)));
        UIPopupBox& box = *UIPopupBox::Instance();
        if (std::string(c.dialog) == "ok")
            box.SetDataOk("No internet", {}, c.size, true);
        else
            box.SetDataYesNo("Clear it?", {}, {}, c.size, true);
        Toast().TriggerToast("Check Your Connection!", 5);
        Settle();
        const Rect toast = Toast().pill->GetWorldRect();
        for (const Ref<SceneObject>& button : {box.OKButton, box.YesButton, box.NoButton, box.CloseButton}) {
            // Buttons that this kind of dialog does not show still have a rectangle, which the
            // toast may cover.
            if (!button || !button->IsActiveInHierarchy()) continue;
            EXPECT_FALSE(overlaps(toast, button->GetComponent<RectTransform>()->GetWorldRect())) << button->GetName();
        }
        // The box is closed and settled so that the next case, and the check after the loop, start
        // without a dialog.
        box.OnClose();
        Settle();
    }
    // With the dialog gone the notice is back near the bottom.
    EXPECT_LT(Toast().pill->GetWorldRect().y, 300);
}

}  // namespace
