#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/TweenCore.hpp"

namespace engine::tween::detail {

// Arithmetic on the tweened kinds of value; Color has no operators of its own.
inline float Plus(float a, float b) { return a + b; }
inline float Minus(float a, float b) { return a - b; }
inline float Times(float a, float s) { return a * s; }
inline Vector2 Plus(Vector2 a, Vector2 b) { return a + b; }
inline Vector2 Minus(Vector2 a, Vector2 b) { return a - b; }
inline Vector2 Times(Vector2 a, float s) { return a * s; }
inline Vector3 Plus(Vector3 a, Vector3 b) { return a + b; }
inline Vector3 Minus(Vector3 a, Vector3 b) { return a - b; }
inline Vector3 Times(Vector3 a, float s) { return a * s; }
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// A tween of one value reached through a getter and a setter. The start value is read when the
// delay is over, so a tween created now moves from wherever the value is then.
template <class T>
class TweenerCore final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    TweenerCore(Getter getter, Setter setter, T end, float duration)
        : TweenCore(kDefaultTweenEase),
          _getter(std::move(getter)),
          _setter(std::move(setter)),
          _endGiven(end),
          _duration(duration > 0 ? duration : 0) {}

    // Starts from `from` (or the current value plus `from`) and moves to the current value; the
    // value jumps to the start at once, so nothing shows the end value during the delay.
    void From(T from, bool relative) {
        if (HasStarted() || !IsTargetAlive()) return;
        const T current = _getter();
        _start = relative ? Plus(current, from) : from;
        _endGiven = current;
        _isFrom = true;
        Set(_start);
    }

    void SetParentIncrement(int increments) override { _parentIncrement = increments; }

protected:
    double LoopDuration() const override { return _duration; }

    void Startup() override {
        // A nested tween whose target is gone reads nothing; it will not write either.
        if (!IsTargetAlive()) return;
        if (!_isFrom) _start = _getter();
        _end = !_isFrom && _relative ? Plus(_start, _endGiven) : _endGiven;
        _change = Minus(_end, _start);
    }

    void ApplyLoop(int loop, double position) override {
        double linear = _duration > 0 ? position / _duration : 1.0;
        if (_loopType == LoopType::Yoyo && loop % 2 == 1) linear = 1 - linear;
        const auto eased = static_cast<float>(EaseProgress(linear));
        const int increments = (_loopType == LoopType::Incremental ? loop : 0) + _parentIncrement * RunsPerParentLoop();
        // The end is written exactly rather than recomputed, which could be off in the last bit.
        if (increments == 0 && eased == 1) {
            Set(_end);
        } else {
            Set(Plus(_start, Times(_change, static_cast<float>(increments) + eased)));
        }
    }

    void ApplyStart() override {
        const int increments = _parentIncrement * RunsPerParentLoop();
        Set(increments == 0 ? _start : Plus(_start, Times(_change, static_cast<float>(increments))));
    }

    void RewindContent() override {
        _parentIncrement = 0;
        ApplyStart();
    }

    void ReleaseContent() override {
        auto getter = std::move(_getter);
        auto setter = std::move(_setter);
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    void Set(const T& value) {
        if (!IsTargetAlive() || !_setter) return;
        Invoke([this, &value] { _setter(value); });
    }

    // How many changes one whole run adds when an incremental sequence loops around this tween.
    int RunsPerParentLoop() const {
        switch (_loopType) {
            case LoopType::Incremental: return _loops;
            case LoopType::Yoyo: return _loops % 2;
            case LoopType::Restart: return 1;
        }
        return 1;
    }

    Getter _getter;
    Setter _setter;
    T _endGiven;
    T _start{};
    T _end{};
    T _change{};
    float _duration;
    bool _isFrom = false;
    int _parentIncrement = 0;
};

}  // namespace engine::tween::detail
