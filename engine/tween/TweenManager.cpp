#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine::tween {
namespace {

using TweenPtr = std::shared_ptr<detail::TweenCore>;

// The engine caps its own fixed steps per frame the same way, so that a stall does not snowball.
constexpr int kMaximumFixedSteps = 8;
constexpr double kFixedEpsilon = 1e-9;

struct State {
    Engine* engine = nullptr;
    std::vector<TweenPtr> tweens;
    double unscaledFixedTime = 0;
    int passes = 0;
};

State& Manager() {
    static State state;
    return state;
}

void Forget() {
    State& state = Manager();
    // No callbacks: the objects they would touch are gone, or belong to another engine.
    std::vector<TweenPtr> tweens = std::move(state.tweens);
    for (const TweenPtr& tween : tweens) tween->Abandon();
    state = State{};
}

void Reset() {
    // Resets run for every engine that goes; only the one the tweens live on takes them along.
    if (Engine::HasCurrent() && &Engine::Current() != Manager().engine) return;
    Forget();
}

bool IsLive(const TweenPtr& tween) { return tween->IsActive() && !tween->IsNested(); }

void Pass(UpdateType type, bool fixedUnscaled, double fixedStep) {
    State& state = Manager();
    Engine& engine = *state.engine;
    ++state.passes;
    // Tweens made by callbacks during the pass join the list and first move in the next pass.
    const std::size_t count = state.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenPtr tween = state.tweens[i];
        if (!IsLive(tween) || tween->GetUpdateType() != type) continue;
        if (type == UpdateType::Fixed && tween->IsUnscaled() != fixedUnscaled) continue;
        if (!tween->IsTargetAlive()) {
            tween->KillNow();
            continue;
        }
        double step = fixedStep;
        if (type != UpdateType::Fixed) step = tween->IsUnscaled() ? engine.UnscaledDeltaTime() : engine.DeltaTime();
        tween->Advance(step);
    }
    if (--state.passes == 0) std::erase_if(state.tweens, [](const TweenPtr& t) { return !IsLive(t); });
}

void UpdatePhase() {
    State& state = Manager();
    const Engine& engine = *state.engine;
    // The engine's fixed steps follow game time and stop when the time scale is 0; unscaled fixed
    // tweens (panel fades) keep their own fixed-step clock on unscaled time so they never stall.
    const double step = engine.FixedDeltaTime();
    state.unscaledFixedTime += engine.UnscaledDeltaTime();
    int steps = 0;
    while (state.unscaledFixedTime >= step - kFixedEpsilon && steps < kMaximumFixedSteps) {
        state.unscaledFixedTime -= step;
        Pass(UpdateType::Fixed, true, step);
        ++steps;
    }
    if (steps == kMaximumFixedSteps) state.unscaledFixedTime = 0;
    Pass(UpdateType::Normal, false, 0);
}

// Tweens moved once a frame start and end on the frame clocks; fixed-step ones keep to their steps.
std::optional<double> NextStartOrEnd(const Engine& engine) {
    std::optional<double> earliest;
    for (const TweenPtr& tween : Manager().tweens) {
        if (!IsLive(tween) || tween->GetUpdateType() == UpdateType::Fixed) continue;
        const std::optional<double> seconds = tween->SecondsToStartOrEnd();
        if (!seconds) continue;
        const bool unscaled = tween->IsUnscaled();
        const std::optional<double> at =
            engine.RealtimeAt({(unscaled ? engine.UnscaledTime() : engine.GameTime()) + *seconds, unscaled});
        if (at && (!earliest || *at < *earliest)) earliest = at;
    }
    return earliest;
}

void Install() {
    State& state = Manager();
    Engine& engine = Engine::Current();
    if (state.engine == &engine) return;
    static const bool resetRegistered = [] {
        Engine::OnEngineReset(Reset);
        return true;
    }();
    (void)resetRegistered;
    Forget();
    state.engine = &engine;
    // The hooks stay with their engine; they move tweens only while it is the one tweens live on.
    Engine* owner = &engine;
    engine.AddSystem(FramePhase::FixedUpdate, [owner] {
        if (Manager().engine == owner) Pass(UpdateType::Fixed, false, owner->FixedDeltaTime());
    });
    engine.AddSystem(FramePhase::Update, [owner] {
        if (Manager().engine == owner) UpdatePhase();
    });
    engine.AddSystem(FramePhase::LateUpdate, [owner] {
        if (Manager().engine == owner) Pass(UpdateType::Late, false, 0);
    });
    engine.AddDueSource([owner]() -> std::optional<double> {
        if (Manager().engine != owner) return std::nullopt;
        return NextStartOrEnd(*owner);
    });
}

template <class Match>
int KillMatching(Match match, bool complete) {
    // Collected first: kill callbacks may make or kill tweens.
    std::vector<TweenPtr> found;
    for (const TweenPtr& tween : Manager().tweens)
        if (IsLive(tween) && match(*tween)) found.push_back(tween);
    int killed = 0;
    for (const TweenPtr& tween : found) {
        if (!tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

template <class Match>
bool AnyTweening(Match match) {
    return std::any_of(Manager().tweens.begin(), Manager().tweens.end(), [&](const TweenPtr& tween) {
        return IsLive(tween) && !tween->IsComplete() && tween->IsTargetAlive() && match(*tween);
    });
}

}  // namespace

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    Install();
    Manager().tweens.push_back(std::move(tween));
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillMatching([id](const detail::TweenCore& t) { return t.GetId() == id; }, complete);
}

int TweenManager::Kill(const Object& idOrTarget, bool complete) {
    const engine::detail::Liveness* key = idOrTarget.GetLiveness().get();
    return KillMatching([key](const detail::TweenCore& t) { return t.HasIdKey(key) || t.HasTarget(key); }, complete);
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    const engine::detail::Liveness* key = target.GetLiveness().get();
    return KillMatching([key](const detail::TweenCore& t) { return t.HasTarget(key); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(std::string_view id) {
    return AnyTweening([id](const detail::TweenCore& t) { return t.GetId() == id; });
}

bool TweenManager::IsTweening(const Object& idOrTarget) {
    const engine::detail::Liveness* key = idOrTarget.GetLiveness().get();
    return AnyTweening([key](const detail::TweenCore& t) { return t.HasIdKey(key) || t.HasTarget(key); });
}

bool TweenManager::IsTweeningToAnEnd(const Object& target) {
    const engine::detail::Liveness* key = target.GetLiveness().get();
    return AnyTweening([key](const detail::TweenCore& t) {
        return t.HasTarget(key) && t.IsPlaying() && std::isfinite(t.Duration(true));
    });
}

int TweenManager::ActiveCount() {
    return static_cast<int>(std::count_if(Manager().tweens.begin(), Manager().tweens.end(), IsLive));
}

}  // namespace engine::tween
