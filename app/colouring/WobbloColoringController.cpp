/*
 * Runs the colouring screen around the canvas: its layout, view modes, page clearing, the way home
 * and the touch sounds. Start fits the layout once, while OnEnable and OnDisable hook and unhook
 * the hardware back button. Zoom, pan and brush size are toggles beside the tool group; entering
 * one switches the last tool off, and RestoreLastTool brings it back. The modes share the group's
 * allowSwitchOff, the global input block and the multi-touch switch, so a change to one mode has
 * to leave these right for the next.
 */
#include "app/colouring/WobbloColoringController.hpp"

#include <cstdio>

#include "app/ads/BannerAdsManager.hpp"
#include "app/colouring/ChangeBrushOnClickController.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

namespace {

void SetOff(engine::Ref<engine::Toggle>& toggle) {
    if (toggle) toggle->SetIsOn(false);
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->IsOn(); }

void SwitchLastToolToggle(bool on) {
    ChangeBrushOnClickController* last = ChangeBrushOnClickController::LastTool.Get();
    if (last != nullptr && last->toggle) last->toggle->SetIsOn(on);
}

}  // namespace

// Two decimals serve as the key for LayoutFor: 1366x768 is 1.7786 and gives "1.78". A zero height
// gives an empty text, which matches no layout.
std::string WobbloColoringController::AspectText(int width, int height) {
    if (height == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<float>(width) / static_cast<float>(height));
    return std::string(text).substr(0, 4);
}

// The second text of each pair is the same shape held upright. 10:16 is exactly 0.625, which
// prints as "0.62" because the tie goes to the even digit.
std::optional<WobbloColoringController::Layout> WobbloColoringController::LayoutFor(const std::string& aspectText) {
    if (aspectText == "1.33" || aspectText == "0.75") return Layout::Three4;
    if (aspectText == "1.78" || aspectText == "0.56") return Layout::Sixteen9;
    if (aspectText == "1.60" || aspectText == "0.62") return Layout::Sixteen10;
    if (aspectText == "1.50" || aspectText == "0.67") return Layout::Three2;
    return std::nullopt;
}

// A shape without a layout changes nothing, so whatever the scene has active stays active.
void WobbloColoringController::ChooseLayout(int width, int height) {
    const std::optional<Layout> layout = LayoutFor(AspectText(width, height));
    if (!layout) return;
    const std::pair<engine::Ref<engine::SceneObject>*, Layout> all[] = {
        {&Three4UI, Layout::Three4}, {&Sixteen9UI, Layout::Sixteen9}, {&Sixteen10UI, Layout::Sixteen10},
        {&Three2UI, Layout::Three2}};
    for (auto [object, which] : all)
        if (*object) (*object)->SetActive(which == *layout);
}

void WobbloColoringController::Start() { ChooseLayout(engine::Screen::Width(), engine::Screen::Height()); }

void WobbloColoringController::OnEnable() {
    engine::Ref<WobbloColoringController> self(this);
    _backListener = HardwareInputManager::OnBack.AddListener([self] {
        if (self) self->OnClickHomeButton();
    });
}

void WobbloColoringController::OnDisable() {
    HardwareInputManager::OnBack.RemoveListener(_backListener);
    // Leaving in the middle of a mode must not leave the next page deaf to touches.
    kit::KitState::inputBlocked = false;
    engine::Input::SetMultiTouchEnabled(false);
}

// The canvas is searched for only while the reference is empty, and the first one found is kept.
// The result is null when the scene has none, so callers check it.
kit::CanvasController* WobbloColoringController::GetCanvasController() {
    if (!controller) {
        auto found = engine::Engine::Current().FindObjectsByType<kit::CanvasController>();
        if (!found.empty()) controller = found.front();
    }
    return controller.Get();
}

// The toggle alone is not relied on: EnterViewMode has put MagnifierBrush into CurrentConfig, so
// the tool is also selected outright, even when it has no toggle.
void WobbloColoringController::RestoreLastTool() {
    if (DefaultBrush) DefaultBrush->allowSwitchOff = false;
    SwitchLastToolToggle(true);
    if (ChangeBrushOnClickController* last = ChangeBrushOnClickController::LastTool.Get()) last->Select();
}

void WobbloColoringController::EnterViewMode(engine::Toggle* mode) {
    // The group must accept being empty before its last tool goes off, so this comes first.
    if (DefaultBrush) DefaultBrush->allowSwitchOff = true;
    SwitchLastToolToggle(false);
    kit::KitState::inputBlocked = false;
    if (CurrentConfig) CurrentConfig->brush = MagnifierBrush;
    // Exactly the toggle passed in ends up on, which makes the three modes exclude each other.
    for (engine::Ref<engine::Toggle>* each : {&ZoomToggle, &PanToggle, &BrushSizeToggle})
        if (*each) (*each)->SetIsOn(each->Get() == mode);
    if (RightPanel) RightPanel->DeactivatePanel();
}

void WobbloColoringController::OnClickZoom() {
    engine::Input::SetMultiTouchEnabled(false);
    if (IsOn(ZoomToggle)) {
        SetOff(ZoomToggle);
        RestoreLastTool();
        // Zoom off is the one tap back to the whole page.
        if (kit::CanvasController* canvas = GetCanvasController()) canvas->ShowWholePage(0.35f);
        return;
    }
    EnterViewMode(ZoomToggle.Get());
}

// Multi-touch is on only while panning. Going from zoom to pan runs through EnterViewMode and not
// through the leaving branch of OnClickZoom, so ShowWholePage is not called on the way.
void WobbloColoringController::OnClickPan() {
    if (IsOn(PanToggle)) {
        SetOff(PanToggle);
        RestoreLastTool();
        engine::Input::SetMultiTouchEnabled(false);
        return;
    }
    engine::Input::SetMultiTouchEnabled(true);
    EnterViewMode(PanToggle.Get());
}

void WobbloColoringController::OnClickBrushSizeToggle() {
    if (IsOn(BrushSizeToggle)) {
        kit::KitState::inputBlocked = false;
        if (DefaultBrush) DefaultBrush->allowSwitchOff = false;
        SetOff(BrushSizeToggle);
        RestoreLastTool();
        return;
    }
    if (DefaultBrush) DefaultBrush->allowSwitchOff = true;
    SwitchLastToolToggle(false);
    // The canvas ignores touches while the size is chosen.
    kit::KitState::inputBlocked = true;
    if (IsOn(PanToggle)) OnClickPan();
    if (IsOn(ZoomToggle)) OnClickZoom();
    if (BrushSizeToggle) BrushSizeToggle->SetIsOn(true);
    if (RightPanel) RightPanel->DeactivatePanel();
}

void WobbloColoringController::DisableBrushSizeToggle() {
    // Checked here as well as in the call below, because that call turns the toggle off. Without
    // this check the last tool would also come back when the mode was not on, for example in the
    // middle of zooming.
    if (!IsOn(BrushSizeToggle)) return;
    DisableOnlyBrushSizeToggle();
    RestoreLastTool();
}

// Closes the mode without bringing the last tool back, for a caller that settles the tool itself.
void WobbloColoringController::DisableOnlyBrushSizeToggle() {
    if (!IsOn(BrushSizeToggle)) return;
    kit::KitState::inputBlocked = false;
    if (DefaultBrush) DefaultBrush->allowSwitchOff = false;
    SetOff(BrushSizeToggle);
}

void WobbloColoringController::OnClickResetButton() {
    UIPopupBox* box = UIPopupBox::Instance();
    if (box == nullptr) return;
    const std::string text = LocalizedText::GetLocalizedText("OnClickResetButton").value_or(ResetQuestion);
    engine::Ref<WobbloColoringController> self(this);
    // Clearing waits for the yes answer. By then the screen may be gone, so the callback tests its
    // reference and looks the canvas up afresh.
    box->SetDataYesNo(
        text,
        [self] {
            if (!self) return;
            if (kit::CanvasController* canvas = self->GetCanvasController()) canvas->Clear();
        },
        {}, EDialogBoxSizes::Medium_Landscape, false);
}

void WobbloColoringController::OnClickHomeButton() {
    UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance();
    // A load already under way swallows further presses, whether from the button or from the
    // hardware back key, so the menu is not loaded twice.
    if (loader == nullptr || loader->isLoaderOn) return;
    loader->LoadScene(EnumeratorExtensions::GetDescription(EScenes::MainMenu), true);
    BannerAdsManager::Instance().ShowBannerAd(BannerPos::BOTTOM);
}

void WobbloColoringController::OnTouchBegan() {
    // Without a Config the name is empty and no sound plays.
    const std::string name = Config ? Config->BrushName() : std::string();
    if (name == "Bucket Tool" || name == "StampBrush" || name == "StampBrush (RegionSupport)")
        ColoringSeams::CallTriggerAudio("OnColorFill");
    else if (name == "Eraser Tool")
        ColoringSeams::CallTriggerAudio("OnErase");
    else if (name == "Brush Tool" || name == "Crayon Tool" || name == "Texture Tool" ||
             name == "PatternBrush (RegionSupport)")
        ColoringSeams::CallTriggerAudio("OnDraw");
}

// Both lasting sounds are stopped without asking which tool began the touch. The fill sound is not
// stopped here and may outlast the finger.
void WobbloColoringController::OnTouchEnd() {
    ColoringSeams::CallStopAudio("OnDraw");
    ColoringSeams::CallStopAudio("OnErase");
}

}  // namespace wobblo
