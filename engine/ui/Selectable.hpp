#pragma once

#include "engine/core/Bindable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

class Graphic;

// The tints of a widget's graphic in each of its states.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    // Seconds to blend into a new state's tint; 0 switches at once.
    float fadeDuration = 0.1f;
};

// The base of the widgets a child presses: it follows the pointer (over, pressed) and the
// selection, and tints its target graphic to match. A widget is interactable when its own flag
// is set and no canvas group above it says otherwise.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that takes the tint; without one, the graphic on the widget's own object.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    SelectionState CurrentSelectionState() const;

    static const BindableType& BindableMembers();
    const BindableType& GetBindableType() const override { return BindableMembers(); }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasSelection() const { return _hasSelection; }

private:
    Graphic* Target();
    void ApplyState(bool instant);

    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    // The graphic the last tint went to; a new target starts over.
    Graphic* _tinted = nullptr;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
};

}  // namespace engine
