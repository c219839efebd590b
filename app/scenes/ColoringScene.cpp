/*
 * Builds the colouring screen, both for painting a page and for painting over a live camera
 * picture. BuildColoringScreen connects the widgets through three shared objects: the line
 * settings, which are handed to the tools, option lists and size panel; the canvas, which paints
 * with that line; and the controller, which receives touches and button taps. The root stays
 * inactive during the wiring, so its components come alive with their fields set. The order of
 * creation also decides what is drawn on top, and the layouts reach the controller by position.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/colouring/AddTextureToList.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/colouring/ChangeBrushOnClickController.hpp"
#include "app/colouring/ChangeLineTextureOnClickController.hpp"
#include "app/colouring/SelfieCameraController.hpp"
#include "app/colouring/SliderFill.hpp"
#include "app/colouring/ToolSwitcher.hpp"
#include "app/colouring/UndoActiveButtonController.hpp"
#include "app/colouring/WobbloColoringController.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/scenes/ColoringWidgets.hpp"
#include "app/scenes/FinishButtons.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneAudio.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/RectToCanvasPosition.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/brushes/EraserBrush.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"
#include "kit/brushes/MagnifierBrush.hpp"
#include "kit/brushes/NeonBrush.hpp"
#include "kit/brushes/StampBrush.hpp"

namespace wobblo::scenes {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// Room kept on the reference screen for the top bar, the tools on the left and the options on the
// right; the layouts, the glow and the side panels are computed from these.
constexpr float kTopBar = 168;
constexpr float kToolColumn = 236;
constexpr float kOptions = 404;

// Where each layout leaves room for the page: insets from the left, top, right and bottom edges
// of the reference screen. Taller screens give the page more height; the tool column and the
// option panel keep their places.
struct LayoutFrame {
    const char* name;
    float left, top, right, bottom;
};
// The order matters: BuildColoringScreen hands the resulting objects to the controller by index, 0
// for Three4UI up to 3 for Three2UI. The side insets are the same throughout; only the top and
// bottom ones differ.
constexpr LayoutFrame kLayouts[] = {
    {"Three4UI", kToolColumn, kTopBar + 24, kOptions, 64},
    {"Sixteen9UI", kToolColumn, kTopBar, kOptions, 24},
    {"Sixteen10UI", kToolColumn, kTopBar + 12, kOptions, 40},
    {"Three2UI", kToolColumn, kTopBar + 16, kOptions, 52},
};

// One row of the tool column. The label owns its text because it is produced at run time, while
// name and icon point to literals; the brush is one of the set made in BuildColoringScreen.
struct Tool {
    const char* name;
    std::string label;
    const char* icon;
    Color color;
    kit::Brush* brush;
};

// Connects a button to a controller method through a reference that is tested on each click, so a
// click after the controller is gone does nothing. The action is copied into the listener and may
// be a temporary.
template <class F>
void OnClick(engine::Button* button, engine::Ref<WobbloColoringController> controller, F action) {
    button->onClick.AddListener([controller, action] {
        if (controller) action(*controller);
    });
}

// The white paper the page lies on, and the rectangle inside it that the painting view takes.
SceneObject* AddLayout(SceneObject* root, const LayoutFrame& frame, kit::CanvasController* canvas, bool neon) {
    SceneObject* layout = AddUiObject(root, frame.name);
    Stretch(layout);
    SceneObject* holder = AddUiObject(layout, "PageFrame");
    // Turns the four insets into an offset and a size for a rectangle stretched around its centre.
    // For Sixteen9UI that is {-84, -72} and {-640, -192}, which puts the edges 236, 168, 404 and
    // 24 in from the left, top, right and bottom.
    Place(holder, {0, 0}, {1, 1}, {(frame.left - frame.right) / 2, (frame.bottom - frame.top) / 2},
          {-(frame.left + frame.right), -(frame.top + frame.bottom)});
    engine::Image* shadow = AddShadow(holder, "Shadow", 40, 24);
    Stretch(&shadow->GetSceneObject(), -10);
    engine::Image* paper = AddBox(holder, "Paper", neon ? Color::FromHex(0x1D1B4A) : Palette::White, 40);
    Stretch(&paper->GetSceneObject());
    paper->raycastTarget = false;
    SceneObject* area = AddUiObject(holder, "PageArea");
    Stretch(area, 18);
    area->AddComponent<RectToCanvasPosition>()->_rt = canvas;
    layout->SetActive(std::string(frame.name) == "Sixteen9UI");
    return layout;
}

// Describes one picture cell; the body runs for each cell made from the template, not here. That
// can be after this call, so the line is held by an engine reference and not as a bare pointer.
engine::Template TextureToggleTemplate(kit::LineConfig* line) {
    engine::Ref<kit::LineConfig> lineRef(line);
    return engine::Template("TextureToggle", [lineRef](SceneObject& cell) {
        cell.AddComponent<engine::RectTransform>();
        // The rim fills the cell and the face covers all but 6 units of it, so the chosen cell
        // shows a ring. It is made before the face because later children are drawn on top.
        engine::Image* rim = AddBox(&cell, "Chosen", Palette::Ink, 30);
        Stretch(&rim->GetSceneObject());
        rim->raycastTarget = false;
        engine::Image* face = AddBox(&cell, "Face", Palette::Cream, 26);
        Stretch(&face->GetSceneObject(), 6);
        SceneObject* image = AddUiObject(&cell, "Image");
        Stretch(image, 16);
        auto* picture = image->AddComponent<engine::Image>();
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        auto* toggle = cell.AddComponent<engine::Toggle>();
        toggle->targetGraphic = face;
        toggle->graphic = rim;
        auto* texture = cell.AddComponent<ChangeLineTextureOnClickController>();
        texture->lineConfig = lineRef;
        texture->toggle = toggle;
    });
}

// A list of pictures to paint with; the first one starts chosen.
void AddPictureOptions(SceneObject* options, const std::string& name, const std::string& title,
                       const std::string& kind, const std::vector<std::string>& pictures, kit::LineConfig* line) {
    OptionList list = AddOptionList(options, name, title, {160, 160}, 2);
    // The chosen picture grows by a fifth: room above the first row keeps its ring inside the list.
    if (auto* grid = list.content->GetComponent<engine::GridLayoutGroup>()) grid->padding.top = 20;
    auto* filler = list.content->AddComponent<AddTextureToList>();
    filler->textureToggle = TextureToggleTemplate(line);
    // A picture whose art is not found is left out, so the list can be shorter than the names
    // given.
    for (const std::string& picture : pictures)
        if (auto sprite = ToolArt(kind, picture)) filler->Textures.push_back(sprite);
    filler->Populate();
    bool first = true;
    for (SceneObject* child : list.content->GetChildren()) {
        auto* toggle = child->GetComponent<engine::Toggle>();
        // The cell joins the group first, then takes its state silently: the first one looks
        // chosen, but no change listener runs and the line stays as it is.
        toggle->SetGroup(list.group);
        toggle->SetIsOnWithoutNotify(first);
        first = false;
    }
}

// Makes the panel for the line's thickness and ties it to the size toggle. The slider, the preview
// dot and the line are kept in step by showSize, which runs when the slider moves and when the
// panel opens.
void AddBrushSizePanel(SceneObject* root, kit::LineConfig* line, engine::Toggle* sizeToggle) {
    engine::Image* box = AddBox(root, "BrushSizePanel", Palette::White, Metrics::BoxRadius);
    SceneObject* object = &box->GetSceneObject();
    // Stands in the option column: 380 wide, 20 from the right edge, from 160 below the top of the
    // screen to 16 above the bottom. The right panel is placed with the same numbers.
    Place(object, {1, 0}, {1, 1}, {-20, -kTopBar / 2 + 12}, {kOptions - 24, -kTopBar - 8}, {1, 0.5f});
    object->SetActive(false);
    auto* panel = object->AddComponent<UIPanel>();
    panel->isActiveOnStart = false;
    panel->DisableObjectOnDeactivation = true;
    engine::Text* title = AddLabel(object, "Title", Tagged("BrushSize"), 48, Palette::Ink);
    title->bold = true;
    Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -20}, {0, 70}, {0.5f, 1});

    // A dot of the size and colour the next line will have.
    engine::Image* well = AddBox(object, "PreviewWell", Palette::Cream, Metrics::BoxRadius);
    Place(&well->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {300, 300}, {0.5f, 1});
    well->raycastTarget = false;
    engine::Image* preview = AddDisc(&well->GetSceneObject(), "SizePreview", line->color, 120);
    preview->raycastTarget = false;

    SceneObject* sliderObject = AddUiObject(object, "SizeSlider");
    Place(sliderObject, {0.5f, 0}, {0.5f, 0}, {0, 200}, {300, 70});
    engine::Image* track = AddBox(sliderObject, "Track", Color::FromHex(0xE8E0D0), 26);
    Stretch(&track->GetSceneObject());
    SceneObject* fillArea = AddUiObject(sliderObject, "FillArea");
    Stretch(fillArea, 8);
    engine::Image* fill = AddBox(fillArea, "Fill", Palette::Grass, 20);
    Stretch(&fill->GetSceneObject());
    SceneObject* handleArea = AddUiObject(sliderObject, "HandleArea");
    Stretch(handleArea);
    engine::Image* handle = AddDisc(handleArea, "Handle", Palette::Orange, 96);
    // The slider stretches the handle over its area's height; 26 more makes it round.
    handle->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {96, 26};
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->targetGraphic = handle;
    slider->minValue = 4;
    slider->maxValue = 80;
    // The range is set first so that the line's size of 24 lies inside it, and the silent setter
    // keeps onValueChanged from firing during construction.
    slider->SetValueWithoutNotify(line->size);
    auto* sliderFill = sliderObject->AddComponent<SliderFill>();
    sliderFill->_slider = slider;
    sliderFill->fill = &fill->GetSceneObject();
    sliderFill->showFillerThreshold = 5;

    engine::Ref<kit::LineConfig> lineRef(line);
    engine::Ref<engine::Image> previewRef(preview);
    auto showSize = [lineRef, previewRef](float value) {
        if (lineRef) lineRef->size = value;
        if (previewRef && lineRef) {
            // Grows by two for each unit of thickness: 4 gives 32, 24 gives 72 and the maximum of
            // 80 gives 184, which still fits the well of 300. The dot's built size of 120 lasts
            // until the first call.
            const float across = 24 + value * 2;
            previewRef->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {across, across};
            // White paint shows as a cream-rimmed dot against the well.
            previewRef->color = lineRef->color == Color::White() ? Color::FromHex(0xE3D9C9) : lineRef->color;
        }
    };
    slider->onValueChanged.AddListener(showSize);
    engine::Ref<UIPanel> panelRef(panel);
    engine::Ref<engine::Slider> sliderRef(slider);
    sizeToggle->onValueChanged.AddListener([panelRef, sliderRef, showSize](bool on) {
        if (!panelRef) return;
        // The line's colour may have changed while the panel was closed, and a colour change does
        // not run showSize, so opening draws the dot anew from the slider's value.
        if (on && sliderRef) showSize(sliderRef->GetValue());
        panelRef->OnToggle(on);
    });
    object->SetActive(true);
}

// The outline over a live camera picture: the page's holes show the camera until painted.
void AddSelfieCamera(SceneObject* root, kit::CanvasController* canvas) {
    engine::Image* notice = AddBox(root, "NoCameraNotice", Palette::Sun, Metrics::BoxRadius);
    Place(&notice->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {(kToolColumn - kOptions) / 2, 60}, {900, 110});
    notice->raycastTarget = false;
    engine::Text* text = AddLabel(&notice->GetSceneObject(), "Text", Tagged("NoCamera"), 48,
                                  Palette::Ink);
    text->bestFit = true;
    Stretch(&text->GetSceneObject(), 20);
    notice->GetSceneObject().SetActive(false);

    auto* selfie = SceneObject::Create("SelfieCamera")->AddComponent<SelfieCameraController>();
    selfie->Canvas = canvas;
    selfie->NoCameraNotice = &notice->GetSceneObject();
}

// The one builder for both scenes; selfie changes how the canvas treats the page's holes and adds
// the camera at the end. Much of the order is fixed: the brushes come before the tool table, the
// canvas before the layouts, and the tools before the switcher.
void BuildColoringScreen(bool selfie) {
    UseFileCacheForPageImages();
    // Read once here, so the mode has to be chosen before the scene is built; the paper, the
    // background and the first tool take their look from it.
    const bool neon = kit::KitState::neonMode;
    SceneObject::Create("InputWatcher")->AddComponent<HardwareInputManager>();
    SceneObject* root = SceneObject::Create("ColoringScreen");
    root->SetActive(false);
    MakeCanvas(*root, 0);
    Stretch(&AddBox(root, "Background", neon ? Color::FromHex(0x2B2160) : Palette::Cream, 0)->GetSceneObject());

    // A pink haze around the page of a neon picture, behind the paper.
    SceneObject* glow = &AddShadow(root, "NeonGlow", 60, 56)->GetSceneObject();
    glow->GetComponent<engine::Image>()->color = Color(1, 0.3f, 0.85f, 0.6f);
    // The page frame of Sixteen9UI made 70 larger in width and height, {-570, -122}, so the haze
    // reaches 35 beyond the frame on each side.
    Place(glow, {0, 0}, {1, 1}, {(kToolColumn - kOptions) / 2, (24 - kTopBar) / 2},
          {-(kToolColumn + kOptions) + 70, -(kTopBar + 24) + 70});
    glow->SetActive(false);

    // The canvas comes first so the layouts can point at it; it is drawn above their paper.
    SceneObject* layouts = AddUiObject(root, "Layouts");
    Stretch(layouts);
    SceneObject* area = AddUiObject(root, "PaintArea");
    Stretch(area);
    auto* line = area->AddComponent<kit::LineConfig>();
    // The brush tool's swatch list below is given the same index, 1; keep the two equal.
    line->color = PaintColors()[1];
    line->size = 24;
    const kit::BrushSet brushes = kit::BrushSet::Create(SceneObject::Create("Brushes", area));
    // Little hands: the soft brush and the crayon keep inside the lines.
    brushes.brush->regionLimited = true;
    brushes.crayon->regionLimited = true;
    // Must agree with the tool that starts chosen: the column marks that button without notifying,
    // so the marking does not set the line's brush.
    line->brush = brushes.brush;
    auto* canvas = area->AddComponent<kit::CanvasController>();
    canvas->line = line;
    canvas->keepStartHoles = selfie;
    SaveCamera::AttachTo(*canvas);
    // Counts an opened page in the live record, which is loaded on first use. A page without a
    // name has no key to count under and is skipped. Nothing here asks for the file to be written.
    canvas->onPageActivated.AddListener([](kit::PageConfig& page) {
        if (!page.GetName().empty()) LocalDataManager::SaveData().IncrementDrawingMade(page.GetName());
    });
    std::vector<SceneObject*> layoutObjects;
    for (const LayoutFrame& frame : kLayouts) layoutObjects.push_back(AddLayout(layouts, frame, canvas, neon));


    auto* controller = SceneObject::Create("ColoringController")->AddComponent<WobbloColoringController>();
    engine::Ref<WobbloColoringController> control(controller);
    controller->Three4UI = layoutObjects[0];
    controller->Sixteen9UI = layoutObjects[1];
    controller->Sixteen10UI = layoutObjects[2];
    controller->Three2UI = layoutObjects[3];
    controller->Config = line;
    controller->CurrentConfig = line;
    controller->MagnifierBrush = brushes.magnifier;
    canvas->onTouchBegan.AddListener([control] {
        if (control) control->OnTouchBegan();
    });
    canvas->onTouchMove.AddListener([control] {
        if (control) control->OnTouchMove();
    });
    canvas->onTouchEnd.AddListener([control] {
        if (control) control->OnTouchEnd();
    });

    // The top bar: home and the page buttons on the left, the modes on the right.
    SceneObject* bar = AddUiObject(root, "TopBar");
    Place(bar, {0, 1}, {1, 1}, {0, 0}, {0, kTopBar}, {0.5f, 1});
    const Vector2 button{150, 132};
    // Slots are 172 apart and the buttons 150 wide, leaving 22 between: slot 0 starts at 28, slot
    // 3 at 544. From 18 below the top, a height of 132 ends at 150, inside the bar of 168.
    auto left = [&](engine::RectTransform* rect, int slot) {
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->anchoredPosition = {28.0f + slot * 172.0f, -18};
    };
    engine::Button* home = AddIconButton(bar, "HomeButton", Tagged("ButtonHome"), "home", Palette::Coral, button);
    left(home->GetSceneObject().GetComponent<engine::RectTransform>(), 0);
    OnClick(home, control, [](WobbloColoringController& c) { c.OnClickHomeButton(); });
    engine::Button* undo = AddIconButton(bar, "UndoButton", Tagged("ButtonUndo"), "undo", Palette::Grape, button);
    left(undo->GetSceneObject().GetComponent<engine::RectTransform>(), 1);
    undo->GetSceneObject().AddComponent<UndoActiveButtonController>()->Canvas = canvas;
    engine::Button* redo = AddIconButton(bar, "RedoButton", Tagged("ButtonRedo"), "redo", Palette::Grape, button);
    left(redo->GetSceneObject().GetComponent<engine::RectTransform>(), 2);
    redo->GetSceneObject().AddComponent<RedoActiveButtonController>()->Canvas = canvas;
    engine::Button* reset = AddIconButton(bar, "ResetButton", Tagged("ButtonClear"), "clear", Palette::Orange, button);
    left(reset->GetSceneObject().GetComponent<engine::RectTransform>(), 3);
    OnClick(reset, control, [](WobbloColoringController& c) { c.OnClickResetButton(); });

    // The same spacing counted from the right edge, so slot 4 begins 716 in from it. Slots 2 to 4
    // are taken below; the earlier ones are left to the save and done buttons, which are placed
    // through this function.
    auto right = [&](SceneObject* object, int slot) {
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {1, 1};
        rect->pivot = {1, 1};
        rect->anchoredPosition = {-28.0f - slot * 172.0f, -18};
    };
    AddSaveAndDoneButtons(root, bar, canvas, {150, 132}, [&](SceneObject* object, int slot) { right(object, slot); });
    IconToggle size = AddIconToggle(bar, "BrushSizeToggle", Tagged("ButtonSize"), "size", Palette::Grass, button, true);
    right(&size.toggle->GetSceneObject(), 2);
    IconToggle pan = AddIconToggle(bar, "PanToggle", Tagged("ButtonMove"), "pan", Palette::DeepSky, button, true);
    right(&pan.toggle->GetSceneObject(), 3);
    IconToggle zoom = AddIconToggle(bar, "ZoomToggle", Tagged("ButtonZoom"), "zoom", Palette::Ocean, button, true);
    right(&zoom.toggle->GetSceneObject(), 4);
    controller->ZoomToggle = zoom.toggle;
    controller->PanToggle = pan.toggle;
    controller->BrushSizeToggle = size.toggle;
    OnClick(zoom.tap, control, [](WobbloColoringController& c) { c.OnClickZoom(); });
    OnClick(pan.tap, control, [](WobbloColoringController& c) { c.OnClickPan(); });
    OnClick(size.tap, control, [](WobbloColoringController& c) { c.OnClickBrushSizeToggle(); });

    // The tool column.
    SceneObject* column = AddUiObject(root, "ToolColumn");
    // Reaches from the bottom edge up to the underside of the top bar: the height is 168 less than
    // the screen's and the centre lies 84 lower.
    Place(column, {0, 0}, {0, 1}, {0, -kTopBar / 2}, {kToolColumn, -kTopBar}, {0, 0.5f});
    // A column that closes up when a tool is not offered (the bucket on a page without lines).
    auto* stack = column->AddComponent<engine::VerticalLayoutGroup>();
    // Seven tools of 118, six gaps of 10 and the top padding of 20 come to 906 units; an eighth
    // tool would need 128 more.
    stack->spacing = 10;
    stack->padding.top = 20;
    stack->childAlignment = engine::TextAnchor::UpperCenter;
    stack->childForceExpandWidth = stack->childForceExpandHeight = false;
    auto* group = column->AddComponent<engine::ToggleGroup>();
    // Takes the toggle group of the tool column, not a brush.
    controller->DefaultBrush = group;
    // This is the order in the column and in the list the switcher gets. Neon mode changes only
    // the first tool's label and icon; its brush stays brushes.brush, and the neon brush goes to
    // the switcher separately.
    const Tool tools[] = {
        {"BrushTool", neon ? Tagged("ToolGlow") : Tagged("ToolBrush"), neon ? "tool-neon" : "tool-brush", Palette::Coral, brushes.brush},
        {"CrayonTool", Tagged("ToolCrayon"), "tool-crayon", Palette::Orange, brushes.crayon},
        {"BucketTool", Tagged("ToolFill"), "tool-bucket", Palette::DeepSky, brushes.bucket},
        {"EraserTool", Tagged("ToolEraser"), "tool-eraser", Palette::Grape, brushes.eraser},
        {"TextureTool", Tagged("ToolTexture"), "tool-texture", Palette::Grass, brushes.texture},
        {"PatternTool", Tagged("ToolPattern"), "tool-pattern", Color::FromHex(0xEC407A), brushes.pattern},
        {"StampTool", Tagged("ToolStamp"), "tool-stamp", Color::FromHex(0xF4A300), brushes.stamp},
    };
    std::vector<engine::Ref<engine::Toggle>> toolToggles;
    ChangeBrushOnClickController* eraser = nullptr;
    for (const Tool& tool : tools) {
        IconToggle made = AddIconToggle(column, tool.name, tool.label, "" + std::string(tool.icon), tool.color,
                                        {186, 118}, false);
        Place(&made.toggle->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {186, 118}, {0.5f, 1});
        made.toggle->SetGroup(group);
        made.toggle->SetIsOnWithoutNotify(tool.brush == brushes.brush);
        auto* change = made.toggle->GetSceneObject().AddComponent<ChangeBrushOnClickController>();
        change->lineConfig = line;
        change->Brush = tool.brush;
        change->toggle = made.toggle;
        change->particleSystem = made.glow;
        engine::Ref<ChangeBrushOnClickController> changeRef(change);
        made.toggle->onValueChanged.AddListener([changeRef](bool on) {
            if (changeRef) changeRef->OnToggle(on);
        });
        toolToggles.emplace_back(made.toggle);
        // Found by its brush and not by its name, and kept because the switcher needs this one
        // button's controller. The table has one such row, so the pointer is set when the loop
        // ends.
        if (tool.brush == brushes.eraser) eraser = change;
    }

    // The option panels on the right, one per tool with options, named as their tools.
    SceneObject* rightObject = AddUiObject(root, "RightPanel");
    Place(rightObject, {1, 0}, {1, 1}, {-20, -kTopBar / 2 + 12}, {kOptions - 24, -kTopBar - 8}, {1, 0.5f});
    auto* rightPanel = rightObject->AddComponent<UIPanel>();
    // The white card shows only while an option panel is open.
    SceneObject* backdrop = &AddBox(rightObject, "Backdrop", Palette::White, Metrics::BoxRadius)->GetSceneObject();
    Stretch(backdrop);
    controller->RightPanel = rightPanel;
    SceneObject* optionsObject = AddUiObject(rightObject, "Options");
    Stretch(optionsObject);
    // The lists are children of one object and carry the tools' names, so a renamed tool needs its
    // list renamed with it. The eraser has no list.
    OptionList brushColors = AddOptionList(optionsObject, "BrushTool", Tagged("PanelColours"), {78, 78}, 4);
    AddSwatches(brushColors, PaintColors(), line, 1);
    OptionList crayonColors = AddOptionList(optionsObject, "CrayonTool", Tagged("PanelColours"), {78, 78}, 4);
    AddSwatches(crayonColors, PaintColors(), line, 12);
    OptionList bucketColors = AddOptionList(optionsObject, "BucketTool", Tagged("PanelColours"), {78, 78}, 4);
    AddSwatches(bucketColors, PaintColors(), line, 4);
    AddPictureOptions(optionsObject, "TextureTool", Tagged("PanelTextures"), "textures", {"Rainbow", "Dots", "Stars", "Waves"},
                      line);
    AddPictureOptions(optionsObject, "PatternTool", Tagged("PanelPatterns"), "patterns", {"Hearts", "Checks", "Zigzag", "Bubbles"},
                      line);
    AddPictureOptions(optionsObject, "StampTool", Tagged("PanelStamps"), "stamps",
                      {"Star", "Heart", "Flower", "Sun", "Smile", "Rainbow"}, line);
    OptionList neonColors = AddOptionList(optionsObject, "NeonTool", Tagged("PanelColours"), {78, 78}, 4);
    AddSwatches(neonColors, NeonColors(), line, 0);
    // Only a neon page shows it, and then without sliding: it starts in place.
    neonColors.panel->GetComponent<engine::RectTransform>()->pivot = {1, 0.5f};
    neonColors.panel->SetActive(false);

    auto* switcher = optionsObject->AddComponent<ToolSwitcher>();
    switcher->TweenTime = 0.35f;
    switcher->EaseType = engine::tween::Ease::OutCubic;
    switcher->Tools = toolToggles;
    switcher->lineConfig = line;
    switcher->NeonBrush = brushes.neon;
    switcher->ScreenCameraBloom = glow;
    // The table ties the eraser button to the normal eraser; with the button's controller and both
    // erasers in hand, the switcher is able to exchange them.
    switcher->EraserTool = eraser;
    switcher->NormalEraser = brushes.eraser;
    switcher->AdvancedEraser = brushes.advancedEraser;
    switcher->selectionPanel = backdrop->AddComponent<engine::CanvasGroup>();

    // Added to the root after the right panel, so it is drawn above the panel whose place it
    // shares.
    AddBrushSizePanel(root, line, size.toggle);
    AddSaveFailureNotice(root);
    root->SetActive(true);
    if (selfie) AddSelfieCamera(root, canvas);

    // The drawing sounds the controller triggers by tag, and the calmer music of colouring.
    std::vector<AudioComponent> sounds = CommonSounds();
    sounds.push_back(BackgroundMusic(BuiltInMusic("ColoringMusic"), 0.4f));
    AddSceneAudio(std::move(sounds));
}

}  // namespace

// The two scene names share one builder and differ only in the selfie argument.
void RegisterColoringScene() {
    engine::SceneManager::RegisterScene("WobbloColoring", [](engine::Scene&) { BuildColoringScreen(false); });
    engine::SceneManager::RegisterScene("SelfieCamera", [](engine::Scene&) { BuildColoringScreen(true); });
}

}  // namespace wobblo::scenes
