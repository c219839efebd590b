/*
 * Creates the tweens of single values. Every To overload goes through MakeTween, which builds the
 * core for its kind of value, hands it to the TweenManager and wraps it in a handle.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine::tween {
namespace {

template <class T>
Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<detail::TweenerCore<T>>(std::move(getter), std::move(setter), end, duration);
    // Comes before the return, which moves the pointer out of core.
    TweenManager::Add(core);
    return Tween(std::move(core));
}

}  // namespace

namespace detail {
// Kept out of the header so that the FromValue template needs no logging include; the tween itself
// goes on unchanged.
void ReportWrongFromKind() { Log::Error("From() was given a value of another kind than the tween moves"); }
}  // namespace detail

// Separate overloads with concrete types let callers pass plain lambdas, from which a template
// could not deduce T.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return MakeTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeTween(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeTween(std::move(getter), std::move(setter), end, duration);
}

}  // namespace engine::tween
