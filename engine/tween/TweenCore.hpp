#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine::tween {

// What happens at the end of each loop but the last: start over, play backwards, or go on from
// where the loop ended (each loop adds the tween's change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// When a tween moves: in the frame's update, in its late update, or in the fixed-step loop.
enum class UpdateType { Normal, Late, Fixed };

// Value tweens ease out quadratically unless told otherwise, which suits most interface motion;
// sequences move linearly, so that the times of their parts stay where they were put.
inline constexpr Ease kDefaultTweenEase = Ease::OutQuad;

namespace detail {

// The playback state shared by value tweens and sequences. Time runs from the moment the tween was
// created (or restarted): first its delay, then its loops. A sequence drives its nested tweens by
// setting their time directly, which is why the same GotoTime serves both.
class TweenCore {
public:
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    void SetEase(Ease ease);
    void SetEase(EaseFunction ease);
    void SetDelay(float seconds) { _delay = seconds > 0 ? seconds : 0; }
    void SetLoops(int loops, LoopType type);
    void SetId(std::string id) { _id = std::move(id); }
    void SetId(const Object& key) { _idKey = key.GetLiveness(); }
    void SetTarget(const Object& target) { _target = target.GetLiveness(); }
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetUpdateType(UpdateType type) { _updateType = type; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetRelative(bool relative) { _relative = relative; }
    void SetOnStart(std::function<void()> callback) { _onStart = std::move(callback); }
    void SetOnUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }
    void SetOnStepComplete(std::function<void()> callback) { _onStepComplete = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    void SetOnKill(std::function<void()> callback) { _onKill = std::move(callback); }

    // Control of a top-level tween; a nested tween belongs to its sequence and ignores these.
    void Pause();
    void Play();
    void Restart(bool includeDelay);
    void Complete();
    void Kill(bool complete);

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _nested; }
    bool HasStarted() const { return _started; }
    bool IsUnscaled() const { return _unscaled; }
    UpdateType GetUpdateType() const { return _updateType; }
    const std::string& GetId() const { return _id; }
    bool HasIdKey(const engine::detail::Liveness* key) const { return _idKey.get() == key; }
    bool HasTarget(const engine::detail::Liveness* target) const { return _target.get() == target; }
    // False only for a tween bound to a target that has been destroyed.
    bool IsTargetAlive() const { return !_target || _target->alive; }
    int CompletedLoops() const;
    // Seconds of its own time from now to where it starts (the end of its delay) or ends,
    // whichever comes first; nothing while it does not play or when it never ends.
    std::optional<double> SecondsToStartOrEnd() const;
    double Duration(bool includeLoops) const;
    double Elapsed(bool includeLoops) const;
    double ElapsedPercentage(bool includeLoops) const;

    // Used by the manager and by sequences.
    void Advance(double seconds);
    void GotoTime(double time);
    void Rewind();
    void KillNow();
    // Drops the tween without any callback: its engine is going away.
    void Abandon();
    // The delay plus every loop; a sequence places nested tweens by it. Endless loops count once.
    double FullDuration() const;
    bool HasPlayhead() const { return _hasPlayhead; }
    void ResetPlayhead();
    void SetNested() { _nested = true; }
    void SetLoopsForNesting();
    virtual void SetParentIncrement(int increments) = 0;

protected:
    explicit TweenCore(Ease ease) : _ease(ease) {}

    virtual double LoopDuration() const = 0;
    // Reads the start values once the delay is over.
    virtual void Startup() {}
    // Shows the state at `position` seconds into loop `loop`.
    virtual void ApplyLoop(int loop, double position) = 0;
    // Shows the state before the first move, as when played backwards past the start.
    virtual void ApplyStart() = 0;
    virtual void OnLoopStart(int loop) {}
    virtual void RewindContent() = 0;
    virtual void ResetContentPlayhead() {}
    virtual void KillContent() {}
    virtual void AbandonContent() {}
    // Drops the getter, the setter and nested tweens, so that captured objects are freed.
    virtual void ReleaseContent() {}

    // Linear progress stays exact, so that sequence times land on their frames.
    double EaseProgress(double linear) const;
    // Runs caller code. The tween's callbacks and content stay in place until the outermost call
    // into the tween returns, even when that code kills the tween.
    void Invoke(const std::function<void()>& callback);
    struct BusyScope {
        explicit BusyScope(TweenCore& tween) : _tween(tween) { ++_tween._busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        TweenCore& _tween;
    };

    LoopType _loopType = LoopType::Restart;
    int _loops = 1;
    bool _relative = false;

private:
    void Release();

    Ease _ease;
    EaseFunction _customEase;
    double _delay = 0;
    std::string _id;
    std::shared_ptr<engine::detail::Liveness> _idKey;
    std::shared_ptr<engine::detail::Liveness> _target;
    bool _unscaled = false;
    UpdateType _updateType = UpdateType::Normal;
    bool _autoKill = true;
    std::function<void()> _onStart;
    std::function<void()> _onUpdate;
    std::function<void()> _onStepComplete;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;

    bool _nested = false;
    double _time = 0;
    bool _hasPlayhead = false;
    bool _restingAtStart = false;
    int _loop = 0;
    double _position = 0;
    bool _started = false;
    bool _complete = false;
    bool _active = true;
    bool _playing = true;
    int _busy = 0;
    bool _releasePending = false;
};

}  // namespace detail
}  // namespace engine::tween
