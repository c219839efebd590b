/*
 * The building calls of a sequence handle. Each one forwards to the shared SequenceCore and
 * returns the same handle for chaining; on an empty handle it does nothing. Call order matters,
 * since Append and Join place a tween by what is already there.
 */
#include "engine/tween/Sequence.hpp"

#include "engine/tween/TweenManager.hpp"

namespace engine::tween {

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Must come before the move below, which leaves core null.
    TweenManager::Add(core);
    return Sequence(std::move(core));
}

Sequence& Sequence::Append(const Tween& tween) {
    // With a tween of full duration 2 at 0 and then an interval of 1, the next Append lands at 3.
    if (_core) Timeline()->Insert(Timeline()->End(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Only tweens set this time, callbacks do not; in a new sequence it is 0.
    if (_core) Timeline()->Insert(Timeline()->LastInsertTime(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (_core) Timeline()->Insert(at, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (_core) Timeline()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (_core) Timeline()->Prepend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (_core) Timeline()->InsertCallback(Timeline()->End(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (_core) Timeline()->InsertCallback(at, std::move(callback));
    return *this;
}

}  // namespace engine::tween
