/*
 * Turns a position in time into loops, a position within the loop and callbacks, for value tweens
 * and sequences alike. Advance adds a frame's seconds and hands the sum to GotoTime, which waits
 * out the delay, runs the start step once, finishes the loops passed and then shows the current
 * one through the virtual Apply methods. Callbacks may kill the tween at nearly every step, so
 * _active is tested again after each, and BusyScope puts off freeing callbacks and content until
 * the outermost call ends.
 */
#include "engine/tween/TweenCore.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <tuple>

#include "engine/core/Log.hpp"

namespace engine::tween::detail {
namespace {

// Frame steps are floats summed into doubles; a tween whose end falls on a frame must end on that
// frame, not one frame later because the sum came out a hair short.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// Scopes nest when a callback calls back into the tween, so only the one that brings the count to
// zero releases.
TweenCore::BusyScope::~BusyScope() {
    if (--_tween._busy == 0 && _tween._releasePending) _tween.Release();
}

void TweenCore::SetEase(Ease ease) {
    _ease = ease;
    _customEase = nullptr;
}

// A custom curve wins over _ease until SetEase(Ease) clears it.
void TweenCore::SetEase(EaseFunction ease) { _customEase = std::move(ease); }

void TweenCore::SetLoops(int loops, LoopType type) {
    // Zero loops become 1 and -5 becomes -1, so a negative count means endless everywhere else.
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
}

void TweenCore::SetLoopsForNesting() {
    if (_loops >= 0) return;
    Log::Warning("A tween with endless loops was put into a sequence; it plays once there");
    _loops = 1;
}

void TweenCore::Pause() {
    if (!_nested) _playing = false;
}

void TweenCore::Play() {
    if (!_nested) _playing = true;
}

void TweenCore::Restart(bool includeDelay) {
    if (!_active || _nested) return;
    Rewind();
    // Rewind has dropped the playhead, so the next move is applied even when its time equals this
    // one. _started stays set, so neither Startup nor _onStart runs again.
    _time = includeDelay ? 0 : _delay;
    _playing = true;
}

void TweenCore::Complete() {
    if (!_active || _nested || _loops < 0) return;
    GotoTime(_delay + Duration(true));
    if (_active && _complete && _autoKill) KillNow();
}

void TweenCore::Kill(bool complete) {
    if (!_active || _nested) return;
    if (complete) {
        Complete();
        // Completing with auto-kill on has already killed the tween; going on is for one that
        // stays or loops endlessly.
        if (!_active) return;
    }
    KillNow();
}

// _loop rests on the last index at the end (2 of 3 loops), so a complete tween reports _loops
// instead.
int TweenCore::CompletedLoops() const { return _complete ? _loops : _loop; }

double TweenCore::Duration(bool includeLoops) const {
    const double loop = LoopDuration();
    if (!includeLoops) return loop;
    return _loops < 0 ? std::numeric_limits<double>::infinity() : loop * _loops;
}

double TweenCore::Elapsed(bool includeLoops) const {
    if (!includeLoops) return _position;
    return std::clamp(_time - _delay, 0.0, Duration(true));
}

double TweenCore::ElapsedPercentage(bool includeLoops) const {
    // Endless loops have no total to divide by, so their share is that of the current loop.
    const double total = includeLoops && _loops > 0 ? Duration(true) : LoopDuration();
    const double elapsed = includeLoops && _loops > 0 ? Elapsed(true) : _position;
    if (total <= 0) return _complete ? 1 : 0;
    return std::clamp(elapsed / total, 0.0, 1.0);
}

std::optional<double> TweenCore::SecondsToStartOrEnd() const {
    if (!IsPlaying()) return std::nullopt;
    if (_time < _delay) return _delay - _time;
    if (_loops < 0) return std::nullopt;
    return std::max(0.0, FullDuration() - _time);
}

double TweenCore::FullDuration() const { return _delay + LoopDuration() * std::max(_loops, 1); }

void TweenCore::ResetPlayhead() {
    _hasPlayhead = false;
    _restingAtStart = false;
    _loop = 0;
    _position = 0;
    _complete = false;
    ResetContentPlayhead();
}

void TweenCore::Advance(double seconds) {
    if (!_active || !_playing || _complete) return;
    GotoTime(_time + seconds);
    if (_active && _complete && _autoKill) KillNow();
}

void TweenCore::GotoTime(double time) {
    // A repeated time does nothing, but the first move must pass even at time 0, where _time
    // already stands.
    if (!_active || (_hasPlayhead && time == _time)) return;
    BusyScope busy(*this);
    _hasPlayhead = true;
    _time = time;
    if (time < _delay) {
        // Only a sequence playing backwards takes a started tween back into its delay.
        if (_started && !_restingAtStart) {
            _restingAtStart = true;
            _loop = 0;
            _position = 0;
            _complete = false;
            ApplyStart();
        }
        return;
    }
    _restingAtStart = false;

    bool justStarted = false;
    if (!_started) {
        _started = justStarted = true;
        Startup();
        Invoke(_onStart);
        if (!_active) return;
    }

    const double elapsed = time - _delay;
    const double loopDuration = LoopDuration();
    int loop = 0;
    double position = 0;
    bool reachedEnd = false;
    // Two loops of 0.5 s end at 0.999999 s, so a sum of 0.9999995 counts as the end.
    if (_loops > 0 && (loopDuration <= 0 || elapsed >= loopDuration * _loops - kTimeEpsilon)) {
        loop = _loops - 1;
        position = loopDuration;
        reachedEnd = true;
    } else if (loopDuration <= 0) {
        // Endless loops of no length: one loop per move, rather than all of them at once.
        loop = justStarted ? 0 : _loop + 1;
    } else {
        // A time on a loop boundary shows the end of the loop that just finished.
        const double loops = std::ceil((elapsed - kTimeEpsilon) / loopDuration) - 1;
        // With loops of 0.5 s, 1.0 s elapsed gives loop 1 at position 0.5, and 1.2 s gives loop 2
        // at 0.2. At 0 s the formula gives -1, which the clamp lifts to 0; its upper bound keeps
        // the cast within int.
        loop = static_cast<int>(std::clamp(loops, 0.0, 1e9));
        position = std::clamp(elapsed - loop * loopDuration, 0.0, loopDuration);
    }

    // Going backwards jumps straight to the earlier loop, without step callbacks.
    if (loop < _loop) _loop = loop;
    // A long frame may pass several loops: each is shown at its end and reported before the next
    // begins.
    while (_loop < loop) {
        ApplyLoop(_loop, loopDuration);
        if (!_active) return;
        ++_loop;
        Invoke(_onStepComplete);
        if (!_active) return;
        OnLoopStart(_loop);
        if (!_active) return;
    }
    _position = position;
    ApplyLoop(_loop, position);
    if (!_active) return;
    Invoke(_onUpdate);
    if (!_active) return;

    if (!reachedEnd) {
        // Leaving the end again lets a later arrival report completion once more.
        _complete = false;
        return;
    }
    if (_complete) return;
    _complete = true;
    Invoke(_onStepComplete);
    if (!_active) return;
    Invoke(_onComplete);
}

void TweenCore::Rewind() {
    BusyScope busy(*this);
    if (_started) RewindContent();
    ResetPlayhead();
    _time = 0;
}

void TweenCore::KillNow() {
    if (!_active) return;
    BusyScope busy(*this);
    // Cleared before any callback runs, so a Kill from within _onKill returns at once.
    _active = false;
    _playing = false;
    KillContent();
    Invoke(_onKill);
    _releasePending = true;
}

void TweenCore::Abandon() {
    if (!_active) return;
    BusyScope busy(*this);
    _active = false;
    _playing = false;
    AbandonContent();
    _releasePending = true;
}

double TweenCore::EaseProgress(double linear) const {
    const float t = static_cast<float>(linear);
    if (_customEase) return _customEase(t);
    // Skips the narrowing to float that the other curves go through.
    if (_ease == Ease::Linear) return std::clamp(linear, 0.0, 1.0);
    return Evaluate(_ease, t);
}

void TweenCore::Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    // Keeps the running callback from being destroyed if it kills its own tween.
    BusyScope busy(*this);
    // A failing callback is logged and the other tweens of the frame go on.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween callback: ") + e.what());
    }
}

void TweenCore::Release() {
    _releasePending = false;
    // Moved out first: destroying a callback may drop the last handle to this tween.
    auto callbacks = std::make_tuple(std::move(_onStart), std::move(_onUpdate), std::move(_onStepComplete),
                                     std::move(_onComplete), std::move(_onKill), std::move(_customEase));
    // A moved-from std::function has an unspecified value, so each is emptied explicitly.
    _onStart = _onUpdate = _onStepComplete = _onComplete = _onKill = nullptr;
    _customEase = nullptr;
    ReleaseContent();
}

}  // namespace engine::tween::detail
