/*
 * Keeps a value within two limits, shows it through the anchors of a fill and a handle, and sets
 * it from pointer presses and drags. A pointer position becomes a fraction of the click area, then
 * a value, and ends in Set, which stores it, updates the visuals and notifies. Update runs the
 * stored value through the limits again each frame, so limits changed directly take effect without
 * a setter.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/GraphicRaycaster.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

const BindableType& Slider::BindableMembers() {
    // The value is bound through its accessors, so a bound write is clamped and notifies like any
    // other; the limits are plain fields that Update picks up.
    static const BindableType type = DeclareMembers<Slider>("Slider", Selectable::BindableMembers())
                                         .Property("value", &Slider::GetValue, &Slider::SetValue)
                                         .Field("minValue", &Slider::minValue)
                                         .Field("maxValue", &Slider::maxValue)
                                         .Event("onValueChanged", &Slider::onValueChanged);
    return type;
}

float Slider::ClampValue(float value) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // The comparison uses the clamped value, so pushing further past a limit does not notify
    // again. It also ends the recursion when a listener sets the same value.
    if (clamped == _value) return;
    _value = clamped;
    // The value and visuals are up to date before listeners run.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

float Slider::GetNormalizedValue() const {
    // A range of almost no width would divide by zero, so it counts as the start.
    if (std::abs(maxValue - minValue) < 1e-6f) return 0;
    // Swapped limits work too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

int Slider::Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

bool Slider::Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value within the limits without notifying.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Update() {
    // Limits changed by the scene take effect on the shown value too.
    const float clamped = ClampValue(_value);
    if (clamped != _value) {
        Set(clamped, true);
    } else {
        // Redrawn even when the value is unchanged, because the direction, limits or rectangles
        // may have been changed directly.
        UpdateVisuals();
    }
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    auto setAxis = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->GetComponent<Image>();
        // Starts as the whole parent; only the slider's axis is narrowed below. At 0.25 the fill
        // spans 0 to 0.25, or 0.75 to 1 when reversed. A filled Image keeps the full span.
        Vector2 anchorMin{0, 0}, anchorMax{1, 1};
        if (image != nullptr && image->type == Image::Type::Filled) {
            image->fillAmount = n;
        } else if (Reversed()) {
            setAxis(anchorMin, 1 - n);
        } else {
            setAxis(anchorMax, n);
        }
        fill->anchorMin = anchorMin;
        fill->anchorMax = anchorMax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 anchorMin{0, 0}, anchorMax{1, 1};
        // Equal anchors on the slider's axis pin the handle to one point, while across it the
        // handle still stretches with its parent.
        setAxis(anchorMin, Reversed() ? 1 - n : n);
        setAxis(anchorMax, Reversed() ? 1 - n : n);
        handle->anchorMin = anchorMin;
        handle->anchorMax = anchorMax;
    }
}

// Prefers the parent the handle is anchored in, then the fill's, then the slider itself, so that a
// pointer fraction and an anchor fraction mean the same place.
RectTransform* Slider::ClickRect() {
    auto parentRect = [](RectTransform* r) -> RectTransform* {
        SceneObject* parent = r != nullptr ? r->GetSceneObject().GetParent() : nullptr;
        return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* container = parentRect(handleRect.Get())) return container;
    if (RectTransform* container = parentRect(fillRect.Get())) return container;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(Vector2 screenPosition) {
    RectTransform* area = ClickRect();
    if (area == nullptr) return;
    area->GetWorldCorners();
    const Rect r = area->GetRect();
    const float length = Axis() == 0 ? r.width : r.height;
    if (length <= 0) return;
    const Vector2 local = area->GetTransform().InverseTransformPoint(screenPosition) - _offset;
    // Measured from the rectangle's edge, as the local origin need not lie there. With an edge at
    // -100 and a length of 200, a local -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
    const float along = Axis() == 0 ? local.x - r.x : local.y - r.y;
    const float t = std::clamp(along / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each accepted press, so that an earlier grab does not shift this one.
    _offset = {};
    // Grabbing the handle keeps it where it was grabbed instead of jumping under the finger.
    RectTransform* handle = handleRect.Get();
    if (handle != nullptr && RectContainsScreenPoint(*handle, eventData.position)) {
        RectTransform* area = ClickRect();
        const Vector2 inArea = area->GetTransform().InverseTransformPoint(eventData.position);
        const Vector2 handleCentre = area->GetTransform().InverseTransformPoint(handle->GetWorldRect().Center());
        // Both points are in the click area's space, where UpdateDrag subtracts the offset. A
        // handle centred at 20 and grabbed at 26 gives 6, so dragging to 56 centres it at 50. The
        // press itself leaves the value alone.
        _offset = inArea - handleCentre;
    } else {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on each drag event, so a slider that stops being interactable midway stops following
    // the pointer.
    if (MayDrag(eventData)) UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
