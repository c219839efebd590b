/*
 * Opens the real colouring screen and checks its layouts, tools, option panels, modes, history,
 * sounds and way out. Tests start with the fixture's Open, which loads the scene and fills
 * controller, canvas and line; these are null before. They then act through the controller's click
 * handlers, the toggles or pushed pointer events, and read the result from the scene objects and
 * from line, which holds the current brush, colour and size. Panels slide and buttons refresh as
 * frames run, so a test has to settle or run the engine before it reads them.
 */
#include <gtest/gtest.h>

#include "app/colouring/ChangeColorOnClickController.hpp"
#include "app/colouring/SliderFill.hpp"
#include "app/colouring/UndoActiveButtonController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/colouring/ColoringScreenFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {
namespace {

using Layout = WobbloColoringController::Layout;

// Adds lookups by object name. A tool and its options share a name, so the panel of BrushTool is
// found under RightPanel at Options/BrushTool.
class ColoringScreenTest : public testsupport::ColoringScreenTest {
protected:
    UIPanel* OptionPanel(const std::string& tool) {
        engine::SceneObject* panel = Object("RightPanel")->Find("Options/" + tool);
        // Gives null when there is no such object, which Shown then counts as not shown.
        return panel != nullptr ? panel->GetComponent<UIPanel>() : nullptr;
    }
    bool Shown(const std::string& tool) {
        UIPanel* panel = OptionPanel(tool);
        // Both conditions count: a panel can be flagged active inside a hidden parent, or sit in
        // an active hierarchy after it has slid away.
        return panel != nullptr && panel->GetSceneObject().IsActiveInHierarchy() && panel->IsPanelActive;
    }
    std::vector<std::string> ToolsInColumn() {
        std::vector<std::string> names;
        for (engine::SceneObject* child : Object("ToolColumn")->GetChildren())
            if (child->IsActiveInHierarchy()) names.push_back(child->GetName());
        return names;
    }
    bool Interactable(const char* button) { return Object(button)->GetComponent<engine::Button>()->interactable; }
    // Where an object sits on the screen now.
    engine::Vector2 Centre(engine::SceneObject* object) {
        return object->GetComponent<engine::RectTransform>()->GetWorldRect().Center();
    }
    // A finger's tap at a point: down in one frame, up in the next.
    void FingerTap(engine::Vector2 point) {
        // The pointer is moved to the point before the press, so it does not arrive there by way
        // of a drag.
        engine::Input::PushMouseMove(point);
        engine::Input::PushMouseButton(0, true, point);
        engine.RunFrame();
        engine::Input::PushMouseButton(0, false, point);
        engine.RunFrame();
    }
};

TEST(ColoringLayoutTable, TheScreenShapePicksOneOfFourLayouts) {
    struct Case {
        int width, height;
        const char* text;
        std::optional<Layout> layout;
    };
    // The ratio is matched as text with two decimals, so a layout has one text for each way of
    // holding the device: 1920 by 1080 gives 1.78 and 1080 by 1920 gives 0.56. 1600 by 2560 is
    // exactly 0.625 and must become 0.62; rounding a half upwards would give 0.63 and find no
    // layout.
    const Case cases[] = {
        {1920, 1080, "1.78", Layout::Sixteen9}, {1080, 1920, "0.56", Layout::Sixteen9},
        {2048, 1536, "1.33", Layout::Three4},   {1536, 2048, "0.75", Layout::Three4},
        {2560, 1600, "1.60", Layout::Sixteen10}, {1600, 2560, "0.62", Layout::Sixteen10},
        {2160, 1440, "1.50", Layout::Three2},   {1440, 2160, "0.67", Layout::Three2},
        {2160, 1080, "2.00", std::nullopt},     {1000, 1000, "1.00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(WobbloColoringController::AspectText(c.width, c.height), c.text);
        EXPECT_EQ(WobbloColoringController::LayoutFor(c.text), c.layout);
    }
}

TEST_F(ColoringScreenTest, EachScreenShowsItsLayoutAndAnUnknownShapeKeepsTheSceneDefault) {
    Open(std::make_shared<testsupport::SquarePage>());
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{2048, 1536}, "Three4UI"}, {{2560, 1600}, "Sixteen10UI"}, {{2160, 1440}, "Three2UI"}, {{1920, 1080}, "Sixteen9UI"}};
    for (auto [size, shown] : cases) {
        // The size is passed in directly, so the four shapes can be tried without changing the
        // real screen. One of the four layouts must be on and the other three off.
        controller->ChooseLayout(size.first, size.second);
        for (const char* name : {"Three4UI", "Sixteen9UI", "Sixteen10UI", "Three2UI"})
            EXPECT_EQ(Object(name)->IsActiveSelf(), std::string(name) == shown) << name << " at " << size.first;
    }
    // 2160 by 1080 gives 2.00, which matches no layout. The last case above left Sixteen9UI
    // showing, and it must stay.
    controller->ChooseLayout(2160, 1080);
    EXPECT_TRUE(Object("Sixteen9UI")->IsActiveSelf());
    EXPECT_FALSE(Object("Three4UI")->IsActiveSelf());
}

TEST_F(ColoringScreenTest, ThePageFillsTheRoomItsLayoutLeaves) {
    Open(std::make_shared<testsupport::SquarePage>());
    const engine::Rect area = Object("Sixteen9UI")->Find("PageFrame/PageArea")->GetComponent<engine::RectTransform>()->GetWorldRect();
    const engine::Rect painted = Object("PaintArea")->GetComponent<engine::RectTransform>()->GetWorldRect();
    // The paint area starts on a whole pixel, hence the floor, and the tolerances allow for that
    // rounding.
    EXPECT_NEAR(painted.x, std::floor(area.x), 1);
    EXPECT_NEAR(painted.width, area.width, 1.5f);
    EXPECT_NEAR(painted.height, area.height, 1.5f);
    // The 4:3 page keeps its shape and touches the top and bottom of the room.
    const engine::Rect page = Object("PaintArea")->Find("Page")->GetComponent<engine::RectTransform>()->GetWorldRect();
    EXPECT_NEAR(page.height, area.height, 1.5f);
    EXPECT_NEAR(page.width / page.height, 320.0f / 240.0f, 0.01f);
}

TEST_F(ColoringScreenTest, AnOrdinaryPageOffersEveryToolStartingWithTheBrush) {
    Open(std::make_shared<testsupport::SquarePage>());
    // The list is compared whole, so it also shows that an ordinary page does not offer NeonTool.
    EXPECT_EQ(ToolsInColumn(), (std::vector<std::string>{"BrushTool", "CrayonTool", "BucketTool", "EraserTool",
                                                          "TextureTool", "PatternTool", "StampTool"}));
    EXPECT_EQ(Brush(), "Brush Tool");
    EXPECT_EQ(ChangeBrushOnClickController::LastTool->GetSceneObject().GetName(), "BrushTool");
    EXPECT_TRUE(Shown("BrushTool"));
    EXPECT_FALSE(Object("NeonGlow")->IsActiveSelf());
}

TEST_F(ColoringScreenTest, EveryButtonShowsItsPicture) {
    Open(std::make_shared<testsupport::SquarePage>());
    std::vector<std::string> blank;
    // The argument true brings in inactive objects, so icons in closed panels and unused layouts
    // are checked too. The parents' names are gathered first, and a failure then lists the buttons
    // without a picture together.
    for (engine::Image* image : engine::Engine::Current().FindObjectsByType<engine::Image>(true))
        if (image->GetSceneObject().GetName() == "Icon" && image->sprite == nullptr)
            blank.push_back(image->GetSceneObject().GetParent()->GetName());
    EXPECT_TRUE(blank.empty()) << "without a picture: " << ::testing::PrintToString(blank);
}

// A blank page has no outline that could bound a fill. The other tools keep their order.
TEST_F(ColoringScreenTest, APageWithoutOutlineHidesTheBucket) {
    Open(std::make_shared<kit::BlankPageConfig>());
    EXPECT_EQ(ToolsInColumn(), (std::vector<std::string>{"BrushTool", "CrayonTool", "EraserTool", "TextureTool",
                                                          "PatternTool", "StampTool"}));
}

TEST_F(ColoringScreenTest, ANeonPageKeepsOnlyTheNeonToolWhichComesBackAfterAMode) {
    Open(std::make_shared<kit::BlankPageConfig>(), true, true);
    EXPECT_EQ(ToolsInColumn(), std::vector<std::string>{"NeonTool"});
    EXPECT_EQ(Brush(), "NeonBrush");
    EXPECT_TRUE(Object("NeonGlow")->IsActiveSelf());
    EXPECT_TRUE(Shown("NeonTool"));
    EXPECT_EQ(ChangeBrushOnClickController::LastTool->GetSceneObject().GetName(), "NeonTool");
    // The switcher's own list is cut down along with the visible column, so giving a tool back
    // after a mode can pick no hidden one.
    ASSERT_EQ(ToolSwitcher::Instance()->Tools.size(), 1u);

    // The first click swaps in the magnifier, the second ends the mode and must restore both the
    // brush and the toggle of the tool that was on.
    controller->OnClickZoom();
    EXPECT_EQ(Brush(), "MagnifierBrush");
    controller->OnClickZoom();
    EXPECT_EQ(Brush(), "NeonBrush");
    EXPECT_TRUE(Tool("NeonTool")->IsOn());
    // Neon pages erase with the advanced eraser.
    EXPECT_EQ(ToolSwitcher::Instance()->EraserTool, nullptr);
}

TEST_F(ColoringScreenTest, TheEraserIsTheAdvancedOneExactlyWhenTheSharedStateSaysSo) {
    for (bool advanced : {false, true}) {
        // Each value gets a freshly opened screen, with the flag set before the scene loads.
        Open(std::make_shared<testsupport::SquarePage>(), false, advanced);
        TapTool("EraserTool");
        EXPECT_EQ(Brush(), advanced ? "AdvancedEraser" : "Eraser Tool");
        EXPECT_FALSE(Shown("EraserTool"));
    }
}

TEST_F(ColoringScreenTest, SelectingToolsSlidesTheirPanelsAndSetsTheirBrushes) {
    Open(std::make_shared<testsupport::SquarePage>());
    // The eraser shows no options, so the four panels checked here are away and the backdrop
    // behind them is fully transparent.
    TapTool("EraserTool");
    EXPECT_EQ(Brush(), "Eraser Tool");
    for (const char* panel : {"BrushTool", "CrayonTool", "BucketTool", "TextureTool"}) EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_EQ(Object("RightPanel")->Find("Backdrop")->GetComponent<engine::CanvasGroup>()->alpha, 0);

    TapTool("BrushTool");
    EXPECT_TRUE(Shown("BrushTool"));
    EXPECT_FALSE(Shown("CrayonTool"));
    // The pivot tells where a panel has slid to: 1 for the one that is in, 0 for one that is out.
    EXPECT_EQ(OptionPanel("BrushTool")->GetRectTransform()->pivot.x, 1);
    EXPECT_EQ(OptionPanel("CrayonTool")->GetRectTransform()->pivot.x, 0);
    EXPECT_EQ(Object("RightPanel")->Find("Backdrop")->GetComponent<engine::CanvasGroup>()->alpha, 1);

    // A colour that no longer stands after the tap shows that the pattern tool sets white itself.
    // It also brings a picture, Hearts, without a tap in its list, as the stamp tool does with
    // Star.
    line->color = engine::Color::FromHex(0x123456);
    TapTool("PatternTool");
    EXPECT_EQ(Brush(), "PatternBrush (RegionSupport)");
    EXPECT_EQ(line->color, engine::Color::White());
    ASSERT_TRUE(line->texture);
    EXPECT_EQ(line->texture->GetName(), "Hearts");

    TapTool("StampTool");
    EXPECT_EQ(Brush(), "StampBrush");
    EXPECT_EQ(line->texture->GetName(), "Star");
}

TEST_F(ColoringScreenTest, EachToolComesBackWithItsOwnColor) {
    Open(std::make_shared<testsupport::SquarePage>());
    const engine::Color brushColor = line->color;
    TapTool("BucketTool");
    const engine::Color bucketColor = line->color;
    // The two colours have to differ, or the last check would hold even if nothing were restored.
    EXPECT_NE(brushColor, bucketColor);
    TapTool("BrushTool");
    EXPECT_EQ(line->color, brushColor);
}

TEST_F(ColoringScreenTest, ZoomAndPanTakeTheToolAwayAndGiveItBack) {
    Open(std::make_shared<testsupport::SquarePage>());
    TapTool("CrayonTool");
    controller->OnClickZoom();
    EXPECT_EQ(Brush(), "MagnifierBrush");
    EXPECT_FALSE(Tool("CrayonTool")->IsOn());
    EXPECT_TRUE(controller->ZoomToggle->IsOn());
    // The right panel slides away over several frames, so its flag is read after settling.
    Settle();
    EXPECT_FALSE(controller->RightPanel->IsPanelActive);

    // Goes from zoom straight to pan, without leaving the first mode. One mode ends the other, and
    // the crayon must be remembered through both, so that leaving pan brings back the crayon and
    // not the magnifier.
    controller->OnClickPan();
    EXPECT_TRUE(controller->PanToggle->IsOn());
    EXPECT_FALSE(controller->ZoomToggle->IsOn());
    EXPECT_TRUE(engine::Input::IsMultiTouchEnabled());
    controller->OnClickPan();
    EXPECT_FALSE(engine::Input::IsMultiTouchEnabled());
    EXPECT_EQ(Brush(), "Crayon Tool");
    EXPECT_TRUE(Tool("CrayonTool")->IsOn());
    Settle();
    EXPECT_TRUE(controller->RightPanel->IsPanelActive);
}

TEST_F(ColoringScreenTest, BrushSizeEndsPanAndBlocksTheCanvasUntilItIsLeft) {
    Open(std::make_shared<testsupport::SquarePage>());
    controller->OnClickPan();
    // Opened while pan is on, so pan has to end first. The second click must then give back the
    // brush from before both modes, Brush Tool.
    controller->OnClickBrushSizeToggle();
    EXPECT_FALSE(controller->PanToggle->IsOn());
    EXPECT_TRUE(controller->BrushSizeToggle->IsOn());
    EXPECT_TRUE(kit::KitState::inputBlocked);
    Settle();
    EXPECT_TRUE(Object("BrushSizePanel")->IsActiveSelf());

    controller->OnClickBrushSizeToggle();
    EXPECT_FALSE(kit::KitState::inputBlocked);
    EXPECT_EQ(Brush(), "Brush Tool");
    Settle();
    EXPECT_FALSE(Object("BrushSizePanel")->IsActiveSelf());

    // Choosing a tool also leaves the mode, without giving the old tool back.
    controller->OnClickBrushSizeToggle();
    TapTool("BucketTool");
    EXPECT_FALSE(controller->BrushSizeToggle->IsOn());
    EXPECT_FALSE(kit::KitState::inputBlocked);
    EXPECT_EQ(Brush(), "Bucket Tool");
}

TEST_F(ColoringScreenTest, TheSizeSliderSetsTheLineAndShowsItsFillOnlyAboveFive) {
    Open(std::make_shared<testsupport::SquarePage>());
    auto* slider = Object("SizeSlider")->GetComponent<engine::Slider>();
    engine::SceneObject* fill = Object("SizeSlider")->GetComponent<SliderFill>()->fill.Get();
    // The limit itself still hides the fill: 5 leaves it off and 5.01 turns it on.
    slider->SetValue(5);
    EXPECT_FALSE(fill->IsActiveSelf());
    slider->SetValue(5.01f);
    EXPECT_TRUE(fill->IsActiveSelf());
    // The value reaches the line unscaled, 40 on the slider being a size of 40.
    slider->SetValue(40);
    EXPECT_EQ(line->size, 40);
}

TEST_F(ColoringScreenTest, UndoAndRedoWorkExactlyWhenTheHistoryAllows) {
    Open(std::make_shared<testsupport::SquarePage>());
    // The buttons are brought up to date as frames run, so a frame has to pass before they are
    // read. Stroke runs one itself.
    engine.RunFrame();
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));
    Stroke({120, 100}, {200, 140});
    EXPECT_TRUE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));
    Object("UndoButton")->GetComponent<engine::Button>()->onClick.Invoke();
    engine.RunFrame();
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_TRUE(Interactable("RedoButton"));
    Object("RedoButton")->GetComponent<engine::Button>()->onClick.Invoke();
    engine.RunFrame();
    EXPECT_TRUE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));
}

TEST_F(ColoringScreenTest, AnsweringNoToTheResetQuestionKeepsThePictureAndYesClearsIt) {
    Open(std::make_shared<testsupport::SquarePage>());
    Stroke({120, 100}, {200, 140});
    // This is a copy of the pixels, so it keeps the painted state while the canvas changes
    // underneath.
    const std::vector<std::uint8_t> painted = canvas->PaintTexture()->Pixels();
    controller->OnClickResetButton();
    Settle();
    UIPopupBox* box = UIPopupBox::Instance();
    EXPECT_EQ(box->Description->GetText(), "Would you like to clear the painting?");
    box->OnNo();
    Settle();
    EXPECT_EQ(canvas->PaintTexture()->Pixels(), painted);

    controller->OnClickResetButton();
    Settle();
    box->OnYes();
    Settle();
    // Cleared means equal to the page's start picture, which need not be empty.
    EXPECT_EQ(canvas->PaintTexture()->Pixels(), canvas->StartTexture()->Pixels());
}

TEST_F(ColoringScreenTest, DrawingSoundsFollowTheBrush) {
    Open(std::make_shared<testsupport::SquarePage>());
    struct Case {
        const char* tool;
        std::vector<std::string> heard;
    };
    // The end of a stroke stops both the drawing and the erasing sound, whichever brush was used.
    // Bucket and stamp start OnColorFill, for which no stop is sent.
    const std::vector<Case> cases = {
        {"BrushTool", {"play OnDraw", "stop OnDraw", "stop OnErase"}},
        {"BucketTool", {"play OnColorFill", "stop OnDraw", "stop OnErase"}},
        {"EraserTool", {"play OnErase", "stop OnDraw", "stop OnErase"}},
        {"StampTool", {"play OnColorFill", "stop OnDraw", "stop OnErase"}},
    };
    for (const Case& c : cases) {
        TapTool(c.tool);
        // Choosing a tool may ask for sounds of its own, so the record is emptied between the tap
        // and the stroke.
        sounds.clear();
        Stroke({120, 100}, {130, 110});
        EXPECT_EQ(sounds, c.heard) << c.tool;
    }
    controller->OnClickZoom();
    sounds.clear();
    Stroke({120, 100}, {130, 110});
    EXPECT_EQ(sounds, (std::vector<std::string>{"stop OnDraw", "stop OnErase"})) << "the magnifier is silent";
}

// Four big areas sprinkled with thousands of one-pixel specks of other colours, as a region map
// saved with a lossy tool comes out.
class SpeckledPage : public kit::AdvancedPageConfig {
public:
    SpeckledPage() : _outline(std::make_shared<engine::Texture>(640, 480)), _region(std::make_shared<engine::Texture>(640, 480)) {
        SetName("speckled");
        // A fixed seed produces the same map on each run. The multiplication below wraps around,
        // which is well defined for unsigned numbers.
        unsigned seed = 12345;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                seed = seed * 1103515245u + 12345u;
                // About one pixel in 16 is a speck, some 19,200 of the 307,200. The test uses the
                // upper bits because the low ones of such a generator repeat after short periods.
                const bool speck = (seed >> 16) % 16 == 0;
                const unsigned areas[] = {0xFF4040u, 0x40FF40u, 0x4040FFu, 0xFFFF40u};
                // The right half adds 1 and rows from 240 on add 2, so the point 500, 400 has
                // index 3, the area farthest from index 0 at 100, 100.
                const unsigned area = areas[(x < 320 ? 0 : 1) + (y < 240 ? 0 : 2)];
                _region->SetPixel(x, y, engine::Color::FromHex(speck ? (seed >> 8) & 0xFFFFFFu : area));
            }
    }
    engine::Vector2 GetSize() override { return {640, 480}; }
    std::shared_ptr<engine::Texture> OutlineTexture() override { return _outline; }
    std::shared_ptr<engine::Texture> RegionTexture() override { return _region; }

private:
    std::shared_ptr<engine::Texture> _outline;
    std::shared_ptr<engine::Texture> _region;
};

TEST_F(ColoringScreenTest, ANoisyRegionMapStillOpensAndFills) {
    Open(std::make_shared<SpeckledPage>());
    ASSERT_NE(canvas->GetActivePage(), nullptr);
    TapTool("BucketTool");
    // Start and end are the same point, which makes the stroke a plain tap in the first area.
    Stroke({100, 100}, {100, 100});
    int filled = 0;
    // Looks at every eighth pixel of that area, 30 rows of 40, so 1,200 points. More than 600 must
    // have the colour, which leaves room for specks that the fill does not reach.
    for (int y = 0; y < 240; y += 8)
        for (int x = 0; x < 320; x += 8) filled += canvas->PaintTexture()->GetPixel(x, y) == line->color ? 1 : 0;
    EXPECT_GT(filled, 30 * 40 / 2) << "most of the top-left area takes the colour";
    EXPECT_NE(canvas->PaintTexture()->GetPixel(500, 400), line->color) << "the other areas do not";
}

TEST_F(ColoringScreenTest, TheBackKeyGoesHomeOnce) {
    Open(std::make_shared<testsupport::SquarePage>());
    HardwareInputManager::OnBack.Invoke();
    // The second press arrives before a frame has run, while the first one is still being handled.
    // The two together must lead home and no further.
    HardwareInputManager::OnBack.Invoke();
    engine.RunForSeconds(1.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetName(), "MainMenu");
}

TEST_F(ColoringScreenTest, LeavingDuringAModeLeavesTheNextPagePaintable) {
    Open(std::make_shared<testsupport::SquarePage>());
    controller->OnClickPan();
    controller->OnClickBrushSizeToggle();
    // The block and multi-touch are settings of the whole process, not of the scene, so unloading
    // the scene does not reset them by itself. Leaving has to do it, or the next page would ignore
    // strokes.
    ASSERT_TRUE(kit::KitState::inputBlocked);
    HardwareInputManager::OnBack.Invoke();
    engine.RunForSeconds(1.5);
    EXPECT_FALSE(kit::KitState::inputBlocked);
    EXPECT_FALSE(engine::Input::IsMultiTouchEnabled());
}

TEST_F(ColoringScreenTest, AToolSwitchedOffAndOnWithinTwoSecondsKeepsSparkling) {
    Open(std::make_shared<testsupport::SquarePage>());
    auto* brush = Object("BrushTool")->GetComponent<ChangeBrushOnClickController>();
    EXPECT_TRUE(brush->IsSparkling());
    TapTool("CrayonTool");
    engine.RunForSeconds(1);
    TapTool("BrushTool");
    // By now at least three seconds have passed since the brush was switched off. A stop that was
    // due two seconds after that, and not called off by the return to the brush, would have
    // happened already.
    engine.RunForSeconds(2);
    EXPECT_TRUE(brush->IsSparkling());
    TapTool("CrayonTool");
    // This time the brush stays off for longer than two seconds, so the sparkle must end.
    engine.RunForSeconds(2.5);
    EXPECT_FALSE(brush->IsSparkling());
}

TEST_F(ColoringScreenTest, ColorsTappedRightAfterTheirToolsCountInTheOrderTapped) {
    Open(std::make_shared<testsupport::SquarePage>());
    struct Pick {
        const char* tool;
        const char* swatch;
        engine::Vector2 toolAt{}, swatchAt{};
        // The bucket appears twice with different swatches, so its second choice has to replace
        // the first.
        engine::Color color{};
    } picks[] = {{"BucketTool", "Swatch7"}, {"CrayonTool", "Swatch3"}, {"BucketTool", "Swatch10"}, {"BrushTool", "Swatch6"}};
    // Where each tool and each swatch come to rest.
    for (Pick& pick : picks) {
        // TapTool settles, so positions are measured with this tool's panel at rest. They are kept
        // for the quick run, which taps where a swatch will be, not where it is at that moment.
        TapTool(pick.tool);
        engine::SceneObject* swatch = OptionPanel(pick.tool)->GetSceneObject().Find(std::string("Viewport/Content/") + pick.swatch);
        ASSERT_NE(swatch, nullptr) << pick.swatch;
        pick.toolAt = Centre(Object(pick.tool));
        pick.swatchAt = Centre(swatch);
        pick.color = swatch->GetComponent<ChangeColorOnClickController>()->Color;
    }
    // The eraser sends the option panels away, so the quick run starts with them out.
    TapTool("EraserTool");
    // Tool, colour, tool, colour, a tenth of a second apart, while the panels are still sliding.
    for (const Pick& pick : picks) {
        FingerTap(pick.toolAt);
        engine.RunForSeconds(0.1);
        // The brush must already be the new tool's own a tenth of a second after the tap, without
        // waiting for its panel.
        EXPECT_EQ(Brush(), Tool(pick.tool)->GetSceneObject().GetComponent<ChangeBrushOnClickController>()->Brush->BrushName());
        FingerTap(pick.swatchAt);
        // The colour must come from the panel on its way in, not from the one that is leaving and
        // may still lie under the finger.
        EXPECT_EQ(line->color, pick.color) << pick.tool << " " << pick.swatch;
        engine.RunForSeconds(0.1);
    }
}

TEST_F(ColoringScreenTest, ZoomOffMovesBackToTheWholePage) {
    Open(std::make_shared<testsupport::SquarePage>());
    controller->OnClickZoom();
    // The view is zoomed in through the camera directly, and ApplyCamera makes the canvas take it
    // over.
    canvas->Camera().ZoomAround({60, 60}, 3);
    canvas->ApplyCamera();
    controller->OnClickZoom();
    // After four frames the zoom must still be above 1, and 0.6 seconds later it must be exactly 1
    // with the centre at half the page size. The movement therefore has to land on its target, not
    // merely come close.
    engine.RunFrames(4);
    EXPECT_GT(canvas->Camera().zoom, 1) << "moving, not jumping";
    engine.RunForSeconds(0.6);
    EXPECT_EQ(canvas->Camera().zoom, 1);
    EXPECT_EQ(canvas->Camera().centre, canvas->Camera().PageSize() / 2);
}

TEST_F(ColoringScreenTest, TheChosenPictureGrowsInsideItsList) {
    Open(std::make_shared<testsupport::SquarePage>());
    for (const char* tool : {"TextureTool", "PatternTool", "StampTool"}) {
        SCOPED_TRACE(tool);
        TapTool(tool);
        engine.RunForSeconds(1);
        engine::SceneObject* viewport = OptionPanel(tool)->GetSceneObject().Find("Viewport");
        ASSERT_NE(viewport, nullptr);
        const engine::Rect view = viewport->GetComponent<engine::RectTransform>()->GetWorldRect();
        // No picture has been tapped, so the chosen one is the first in the list, which the tool
        // selects by itself.
        engine::SceneObject* chosen = viewport->Find("Content")->GetChildren().front();
        ASSERT_GT(chosen->GetTransform().localScale.x, 1.1f) << "the chosen one is grown";
        // The world rectangle includes the growth, so these comparisons are made with the enlarged
        // tile. A list without a margin around its first picture would let it reach past the view.
        const engine::Rect tile = chosen->GetComponent<engine::RectTransform>()->GetWorldRect();
        EXPECT_LE(tile.yMax(), view.yMax());
        EXPECT_GE(tile.x, view.x);
        EXPECT_LE(tile.xMax(), view.xMax());
    }
}

}  // namespace
}  // namespace wobblo
