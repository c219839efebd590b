#pragma once

#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill that grows from one end and a handle
// that slides along, and set by pressing or dragging on the slider.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // The fill spans from the start to the value inside its parent; a filled Image on it shows the
    // value through its fill amount instead.
    Ref<RectTransform> fillRect;
    // Anchored at the value inside its parent, which is also the area that presses map onto.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float GetValue() const { return _value; }
    // Clamps (and rounds for whole numbers), updates the visuals, and notifies on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    Event<float> onValueChanged;

    static const BindableType& BindableMembers();
    const BindableType& GetBindableType() const override { return BindableMembers(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    // Puts the fill and the handle where the value says.
    void UpdateVisuals();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    int Axis() const;
    bool Reversed() const;
    RectTransform* ClickRect();
    void UpdateDrag(Vector2 screenPosition);
    bool MayDrag(const PointerEventData& eventData) const;

    float _value = 0;
    Vector2 _offset;
};

}  // namespace engine
