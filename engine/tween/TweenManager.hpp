#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/tween/TweenCore.hpp"

namespace engine::tween {

// Moves every top-level tween once a frame (or once a fixed step) on the running engine. It joins
// the engine with the first tween made and forgets everything when that engine is destroyed.
class TweenManager {
public:
    static void Add(std::shared_ptr<detail::TweenCore> tween);

    // Kill functions return how many tweens they killed; `complete` first jumps each to its end.
    static int Kill(std::string_view id, bool complete = false);
    // Tweens with this object as their id or as their target.
    static int Kill(const Object& idOrTarget, bool complete = false);
    static int KillTarget(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // A live tween that has not finished, playing or paused.
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const Object& idOrTarget);
    // A tween bound to this target that is playing and will come to an end (endless loops never do).
    static bool IsTweeningToAnEnd(const Object& target);
    static int ActiveCount();
};

inline int Kill(std::string_view id, bool complete = false) { return TweenManager::Kill(id, complete); }
inline int Kill(const Object& idOrTarget, bool complete = false) { return TweenManager::Kill(idOrTarget, complete); }
inline int KillTarget(const Object& target, bool complete = false) { return TweenManager::KillTarget(target, complete); }
inline int KillAll(bool complete = false) { return TweenManager::KillAll(complete); }
inline bool IsTweening(std::string_view id) { return TweenManager::IsTweening(id); }
inline bool IsTweening(const Object& idOrTarget) { return TweenManager::IsTweening(idOrTarget); }

}  // namespace engine::tween
