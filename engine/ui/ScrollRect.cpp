/*
 * Scrolls a content rectangle behind a view in response to dragging, the wheel and leftover
 * velocity. Handlers and LateUpdate share one scheme: refresh both bounds in the view's local
 * space, propose an anchored position, correct it by the offset that brings the content back to
 * its ends, and apply it. Drag handlers move the content at once. LateUpdate then springs or
 * glides it when no drag is on, measures the drag speed, and reports changes to listeners.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UILayout.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {
namespace {

float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Steps a critically damped spring towards the target. The caller keeps the velocity between
// calls, since it carries the motion from frame to frame. From 0 to 10 with no velocity, smooth
// time 0.1 and a step of 0.016, it moves to about 0.41 and leaves a velocity of about 46.5.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below the view size: an overstretch of 100 in a view of 200
    // yields about 43.
    const float magnitude = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -magnitude : magnitude;
}

void ScrollRect::OnEnable() { UISystem::Install(); }

// Drops the gesture and the velocity, so that enabling the component again does not resume an old
// drag or glide.
void ScrollRect::OnDisable() {
    _dragging = false;
    _scrolling = false;
    _velocity = {};
}

RectTransform* ScrollRect::ViewRect() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::IsActive() const { return IsActiveAndEnabled() && content.IsAlive(); }

Vector2 ScrollRect::ViewLocal(Vector2 screenPosition) {
    RectTransform* view = ViewRect();
    return view != nullptr ? view->GetTransform().InverseTransformPoint(screenPosition) : screenPosition;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr) return;
    // Called for its side effect: it syncs the view and its ancestors, so that the inverse
    // transform below uses current positions.
    view->GetWorldCorners();
    const Rect viewRect = view->GetRect();
    _viewBounds = {{viewRect.x, viewRect.y}, {viewRect.xMax(), viewRect.yMax()}};

    // Starts inside out so that the first corner replaces both extremes.
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector2& corner : c->GetWorldCorners()) {
        const Vector2 p = view->GetTransform().InverseTransformPoint(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view counts as filling it, aligned by the content's pivot, so that
    // a short list rests against its own top (or left) edge.
    Vector2 size = max - min;
    Vector2 centre = (min + max) / 2;
    const Vector2 viewSize = _viewBounds.Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = On(viewSize, axis) - On(size, axis);
        if (excess > 0) {
            // With a view of 300, content of 100 and pivot 1, the centre moves down by 100 while
            // the size grows by 200, which leaves the top edge where it was.
            On(centre, axis) -= excess * (On(c->pivot, axis) - 0.5f);
            On(size, axis) = On(viewSize, axis);
        }
    }
    _contentBounds = {centre - size / 2, centre + size / 2};
}

// Returns the correction that closes a gap at an end if the content were moved by delta. A left
// edge 20 inside the view gives -20. Because UpdateBounds makes the content at least as large as
// the view, a gap can open at one end of an axis but not at both.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.min + delta;
    Vector2 max = _contentBounds.max + delta;
    if (horizontal) {
        if (min.x > _viewBounds.min.x) {
            offset.x = _viewBounds.min.x - min.x;
        } else if (max.x < _viewBounds.max.x) {
            offset.x = _viewBounds.max.x - max.x;
        }
    }
    if (vertical) {
        if (max.y < _viewBounds.max.y) {
            offset.y = _viewBounds.max.y - max.y;
        } else if (min.y > _viewBounds.min.y) {
            offset.y = _viewBounds.min.y - min.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // A locked axis keeps its present value, whatever the caller proposes.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    c->Sync();
    // Callers go on to compare bounds, so these must match the new position.
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    // Drags are measured from this start and not summed up per event, so the damping past the ends
    // does not build up.
    _pointerStartLocal = ViewLocal(eventData.position);
    _contentStartPosition = content->anchoredPosition;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    Vector2 position = _contentStartPosition + (ViewLocal(eventData.position) - _pointerStartLocal);
    // The bounds describe the content where it is now, so the correction needs the move relative
    // to that, not to the drag's start.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past the end the content follows the finger less and less.
        for (int axis = 0; axis < 2; ++axis)
            if (On(offset, axis) != 0) On(position, axis) -= RubberDelta(On(offset, axis), On(_viewBounds.Size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    UpdateBounds();
    // The wheel turned away from the user shows what is above.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    // With one scrolling axis the stronger wheel component drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (_dragging) return;
    // Tells the next LateUpdate that the wheel moved the content, which softens the spring for
    // that frame.
    _scrolling = true;
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // The content may have grown this frame; its size must be right before the ends are checked.
    UILayout::ForceRebuild(*c);
    UpdateBounds();
    const float deltaTime = Engine::Current().UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (deltaTime > 0) {
        if (!_dragging && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
            Vector2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = On(_velocity, axis);
                if (movementType == MovementType::Elastic && On(offset, axis) != 0) {
                    // Three times the smooth time keeps the spring from fighting the wheel while
                    // it is turning.
                    const float smoothTime = _scrolling ? elasticity * 3 : elasticity;
                    const float from = On(c->anchoredPosition, axis);
                    On(position, axis) = SmoothDamp(from, from + On(offset, axis), speed, smoothTime, deltaTime);
                    if (std::abs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // The rate is the fraction of speed left after one second, whatever the frame
                    // rate: 0.25 halves the speed in half a second.
                    speed *= std::pow(decelerationRate, deltaTime);
                    // Exponential decay does not reach zero by itself in reasonable time, so slow
                    // motion is cut off here.
                    if (std::abs(speed) < 1) speed = 0;
                    On(position, axis) += speed * deltaTime;
                } else {
                    speed = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                offset = CalculateOffset(position - c->anchoredPosition);
                // A glide that would pass an end stops exactly on it.
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && inertia) {
            // Has to run before the previous position is updated below, or the measured speed
            // would be zero.
            const Vector2 measured = (c->anchoredPosition - _prevPosition) / deltaTime;
            // Blends over several frames so that one jerky frame does not set the release speed:
            // at 0.02 seconds the new measurement weighs 20 percent.
            _velocity = Vector2::Lerp(_velocity, measured, std::min(deltaTime * 10, 1.0f));
        }
    }
    if (!_hasPrevData || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !(c->anchoredPosition == _prevPosition)) {
        // The first pass merely records the state, so listeners hear of changes and not of the
        // initial layout.
        const bool first = !_hasPrevData;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = c->anchoredPosition;
        _hasPrevData = true;
        if (!first) onValueChanged.Invoke(GetNormalizedPosition());
    }
    _scrolling = false;
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float contentSize = On(_contentBounds.Size(), axis);
    const float viewSize = On(_viewBounds.Size(), axis);
    const float viewMin = On(_viewBounds.min, axis);
    const float contentMin = On(_contentBounds.min, axis);
    // Content that fits has nothing hidden to divide by, so the result is one of the two ends.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 is the left or bottom end and 1 the right or top. Content of 500 in a view of 300,
    // starting 50 before it, gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    UpdateBounds();
    const float hidden = On(_contentBounds.Size(), axis) - On(_viewBounds.Size(), axis);
    // The reverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's lower edge 50
    // before the view's. The value is not clamped, so one outside 0 to 1 places the content past
    // an end.
    const float wantedMin = On(_viewBounds.min, axis) - value * hidden;
    const float current = On(c->anchoredPosition, axis);
    const float wanted = current + wantedMin - On(_contentBounds.min, axis);
    // Differences up to 0.01 units are ignored, which leaves the position and any glide untouched.
    if (std::abs(current - wanted) > 0.01f) {
        Vector2 position = c->anchoredPosition;
        On(position, axis) = wanted;
        c->anchoredPosition = position;
        c->Sync();
        // Otherwise the remaining glide would carry the content away from the position just set.
        On(_velocity, axis) = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::GetNormalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

float ScrollRect::GetHorizontalNormalizedPosition() { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
float ScrollRect::GetVerticalNormalizedPosition() { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

}  // namespace engine
