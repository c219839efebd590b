#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TweenCore.hpp"
#include "engine/tween/TweenerCore.hpp"

namespace engine::tween {

namespace detail {

// The options and controls that value tweens and sequences share. A handle stays safe to use
// after its tween has finished or was killed: everything on a dead tween does nothing and every
// question gets the answer of a finished tween.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease) { return Change([&](TweenCore& t) { t.SetEase(ease); }); }
    Self& SetEase(EaseFunction ease) { return Change([&](TweenCore& t) { t.SetEase(std::move(ease)); }); }
    Self& SetDelay(float seconds) { return Change([&](TweenCore& t) { t.SetDelay(seconds); }); }
    // -1 loops forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Change([&](TweenCore& t) { t.SetLoops(loops, type); });
    }
    Self& SetId(std::string id) { return Change([&](TweenCore& t) { t.SetId(std::move(id)); }); }
    Self& SetId(const Object& key) { return Change([&](TweenCore& t) { t.SetId(key); }); }
    // The tween dies with this object, and KillTarget finds it by it.
    Self& SetTarget(const Object& target) { return Change([&](TweenCore& t) { t.SetTarget(target); }); }
    // Unscaled tweens go on while the time scale is 0.
    Self& SetUpdate(bool unscaled) { return Change([&](TweenCore& t) { t.SetUnscaled(unscaled); }); }
    Self& SetUpdate(UpdateType type, bool unscaled = false) {
        return Change([&](TweenCore& t) {
            t.SetUpdateType(type);
            t.SetUnscaled(unscaled);
        });
    }
    Self& SetUpdateType(UpdateType type) { return Change([&](TweenCore& t) { t.SetUpdateType(type); }); }
    // With auto-kill off a finished tween stays, so that it can be restarted.
    Self& SetAutoKill(bool autoKill) { return Change([&](TweenCore& t) { t.SetAutoKill(autoKill); }); }

    // Once, when the delay is over.
    Self& OnStart(std::function<void()> callback) { return Change([&](TweenCore& t) { t.SetOnStart(std::move(callback)); }); }
    // After every move, once the new value is set.
    Self& OnUpdate(std::function<void()> callback) { return Change([&](TweenCore& t) { t.SetOnUpdate(std::move(callback)); }); }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback) {
        return Change([&](TweenCore& t) { t.SetOnStepComplete(std::move(callback)); });
    }
    Self& OnComplete(std::function<void()> callback) {
        return Change([&](TweenCore& t) { t.SetOnComplete(std::move(callback)); });
    }
    // When the tween goes away for any reason: killed, finished, or its target destroyed.
    Self& OnKill(std::function<void()> callback) { return Change([&](TweenCore& t) { t.SetOnKill(std::move(callback)); }); }

    Self& Pause() { return Change([](TweenCore& t) { t.Pause(); }); }
    Self& Play() { return Change([](TweenCore& t) { t.Play(); }); }
    // Back to the start values and playing again; a killed tween stays dead.
    Self& Restart(bool includeDelay = true) { return Change([&](TweenCore& t) { t.Restart(includeDelay); }); }
    // Jumps to the end, with the callbacks on the way; endless loops have no end.
    void Complete() { Change([](TweenCore& t) { t.Complete(); }); }
    void Kill(bool complete = false) { Change([&](TweenCore& t) { t.Kill(complete); }); }

    bool IsActive() const { return _core && _core->IsActive(); }
    bool IsPlaying() const { return _core && _core->IsPlaying(); }
    bool IsComplete() const { return _core && _core->IsComplete(); }
    // Seconds after the delay; without loops, within the current loop.
    float Elapsed(bool includeLoops = true) const { return _core ? static_cast<float>(_core->Elapsed(includeLoops)) : 0; }
    float ElapsedPercentage(bool includeLoops = true) const {
        return _core ? static_cast<float>(_core->ElapsedPercentage(includeLoops)) : 0;
    }
    float Duration(bool includeLoops = true) const { return _core ? static_cast<float>(_core->Duration(includeLoops)) : 0; }
    int CompletedLoops() const { return _core ? _core->CompletedLoops() : 0; }

    const std::shared_ptr<TweenCore>& Core() const { return _core; }
    bool operator==(const TweenControls& other) const { return _core == other._core; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    template <class F>
    Self& Change(F&& change) {
        // A local copy: the change may run callbacks that reassign this very handle. A dead tween
        // takes nothing, not even callbacks that would keep their captures alive with it.
        if (const std::shared_ptr<TweenCore> core = _core; core && core->IsActive()) change(*core);
        return static_cast<Self&>(*this);
    }

    std::shared_ptr<TweenCore> _core;
};

}  // namespace detail

// A handle to a tween of a value (or to a sequence, seen as a plain tween). Copies refer to the
// same tween; an empty handle is a tween that is already gone.
class Tween : public detail::TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}

    // Moves from `from` (added to the current value when `relative`) to the current value. Only
    // for a tween of that kind of value, before it starts.
    Tween& From(float from, bool relative = false) { return FromValue(from, relative); }
    Tween& From(Vector2 from, bool relative = false) { return FromValue(from, relative); }
    Tween& From(Vector3 from, bool relative = false) { return FromValue(from, relative); }
    Tween& From(Color from, bool relative = false) { return FromValue(from, relative); }
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true) { return Change([&](detail::TweenCore& t) { t.SetRelative(relative); }); }

private:
    template <class T>
    Tween& FromValue(T from, bool relative);
};

// A tween of any value through a getter and a setter; it starts playing at once and moves from the
// value the getter gives when its delay is over.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

namespace detail {
void ReportWrongFromKind();
}

template <class T>
Tween& Tween::FromValue(T from, bool relative) {
    if (_core == nullptr) return *this;
    if (auto* tweener = dynamic_cast<detail::TweenerCore<T>*>(_core.get())) {
        tweener->From(from, relative);
    } else {
        detail::ReportWrongFromKind();
    }
    return *this;
}

}  // namespace engine::tween
