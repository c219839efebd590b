#pragma once

#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.hpp"
#include "engine/tween/Tween.hpp"

namespace engine::tween {

// A handle to a timeline of tweens and callbacks. Tweens put into it belong to it from then on:
// they move only with the sequence, and their own delay shifts them within it. Build it before it
// starts playing (the frame after it was made); a started sequence takes nothing more.
class Sequence : public detail::TweenControls<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already in the sequence later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    // Sequences nest in sequences.
    operator Tween() const { return Tween(_core); }

private:
    friend Sequence NewSequence();
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenControls(std::move(core)) {}
    detail::SequenceCore* Timeline() const { return static_cast<detail::SequenceCore*>(_core.get()); }
};

// An empty sequence. Like every tween it first moves in the next tween update, so fill it now.
Sequence NewSequence();

}  // namespace engine::tween
