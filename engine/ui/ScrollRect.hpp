#pragma once

#include "engine/core/Event.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class RectTransform;

// Moves `current` towards `target` like a critically damped spring that settles in about
// `smoothTime` seconds; `velocity` carries the spring's speed from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// How far content dragged `overStretch` past the edge of a view of `viewSize` shows: a little at
// first, less and less the further it goes.
float RubberDelta(float overStretch, float viewSize);

// A scroll view: content larger than its viewport moves under the finger, keeps going with its
// velocity when let go (slowing by `decelerationRate` per second), and is kept inside the view at
// the ends (springing back when elastic). The wheel scrolls it too. Positions are normalised so
// that (0, 0) shows the bottom-left end of the content and (1, 1) the top-right.
//
// It works on unscaled time, so that it scrolls the same while the game is paused.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible window; without one, the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds an elastic view takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of its speed a flung view keeps after one second.
    float decelerationRate = 0.135f;
    // Pixels per wheel step.
    float scrollSensitivity = 40;

    // Content movement in pixels per second, y up.
    Vector2 GetVelocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vector2 GetNormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float GetHorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float GetVerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    // Raised whenever the content or the view moved or changed size, with the normalised position.
    Event<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    RectTransform* ViewRect();
    bool IsActive() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    Vector2 ViewLocal(Vector2 screenPosition);

    Bounds _viewBounds, _contentBounds, _prevViewBounds, _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrevData = false;
    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
};

}  // namespace engine
