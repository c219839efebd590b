#pragma once

#include <optional>
#include <string>

#include "app/core/GenericSingleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace kit {
class Brush;
class CanvasController;
class LineConfig;
}  // namespace kit

namespace wobblo {

class UIPanel;

// The colouring screen's controller: picks the layout for the screen's shape, runs the zoom, pan
// and brush-size modes, asks before clearing the page, leaves for the catalogue, and plays the
// drawing sounds while a finger is on the canvas.
class WobbloColoringController : public GenericSingleton<WobbloColoringController> {
public:
    enum class Layout { Three4, Sixteen9, Sixteen10, Three2 };

    engine::Ref<engine::SceneObject> Three4UI;
    engine::Ref<engine::SceneObject> Sixteen9UI;
    engine::Ref<engine::SceneObject> Sixteen10UI;
    engine::Ref<engine::SceneObject> Three2UI;
    engine::Ref<kit::LineConfig> Config;
    // The audio controller is reached through ColouringSeams until the audio layers are wired in.
    engine::Ref<kit::LineConfig> CurrentConfig;
    engine::Ref<kit::Brush> MagnifierBrush;
    engine::Ref<UIPanel> RightPanel;
    engine::Ref<engine::ToggleGroup> DefaultBrush;
    engine::Ref<engine::Toggle> PanToggle;
    engine::Ref<engine::Toggle> ZoomToggle;
    engine::Ref<engine::Toggle> BrushSizeToggle;

    static constexpr const char* ResetQuestion = "Would you like to clear the painting?";

    void OnClickHomeButton();
    void OnClickZoom();
    void OnClickPan();
    void OnClickBrushSizeToggle();
    void DisableBrushSizeToggle();
    void DisableOnlyBrushSizeToggle();
    void OnClickResetButton();
    void OnTouchBegan();
    void OnTouchMove() {}
    void OnTouchEnd();
    kit::CanvasController* GetCanvasController();

    // The layout for a screen of this size, held either way up: the shape (4:3, 16:9, 16:10, 3:2)
    // nearest to its long side over its short side, when within LayoutTolerance of it; none for a
    // shape the screen has no layout for.
    static std::optional<Layout> LayoutFor(int width, int height);
    // How far, as a share of the shape's ratio, a screen may be from a shape and still take its layout:
    // enough for screens a few pixels off their shape (1360x768), far less than the shapes lie apart.
    static constexpr double LayoutTolerance = 0.02;
    // Shows the layout for this screen and hides the other three.
    void ChooseLayout(int width, int height);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // Leaving a mode: the tool group may not be empty again and the last tool comes back.
    void RestoreLastTool();
    void EnterViewMode(engine::Toggle* mode);
    void LeaveViewMode(engine::Toggle* mode);

    engine::Ref<kit::CanvasController> controller;
    engine::Event<>::ListenerId _backListener = 0;
};

}  // namespace wobblo
