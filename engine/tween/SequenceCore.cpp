/*
 * Plays a timeline by turning each position within a loop into a local time for every nested tween
 * and a crossing test for every callback. Building calls keep the items sorted by time and are
 * refused once the sequence has started. ApplyLoop then visits the items in the direction of
 * travel and leaves the position in _lastPosition, which the next move is compared with. Starting
 * and rewinding set that to -1, before every item, so that a callback at 0 can fire.
 */
#include "engine/tween/SequenceCore.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine::tween::detail {
namespace {

constexpr double kBeforeStart = -1;

}  // namespace

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (HasStarted()) {
        Log::Warning("A sequence that has started playing cannot take more tweens");
        return false;
    }
    // A sequence inside itself would make LoopDuration call itself without end.
    if (!tween || tween.get() == this || tween->IsNested() || !tween->IsActive() || tween->HasStarted()) {
        Log::Warning("Only a fresh top-level tween can be put into a sequence");
        return false;
    }
    tween->SetNested();
    tween->SetLoopsForNesting();
    at = std::max(at, 0.0);
    AddItem({at, tween, {}});
    // Stored after the clamp, so a Join after an Insert at -2 also lands at 0.
    _lastInsertTime = at;
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (HasStarted()) {
        Log::Warning("A sequence that has started playing cannot take more callbacks");
        return;
    }
    if (callback) AddItem({std::max(at, 0.0), nullptr, std::move(callback)});
}

void SequenceCore::AppendInterval(double seconds) {
    // Measured from the end of everything, not added to the old extent: items that reach 5 and an
    // interval of 2 give 7.
    if (!HasStarted()) _extent = End() + std::max(seconds, 0.0);
}

void SequenceCore::Prepend(double seconds) {
    if (HasStarted() || seconds <= 0) return;
    // Items, extent and last insert time shift together, so the order holds and a later Join still
    // meets its partner.
    for (Item& item : _items) item.at += seconds;
    _extent += seconds;
    _lastInsertTime += seconds;
}

void SequenceCore::AddItem(Item item) {
    // upper_bound puts an item after those of equal time, so callbacks at the same moment run in
    // the order they were added when playing forwards.
    auto place = std::upper_bound(_items.begin(), _items.end(), item.at,
                                  [](double at, const Item& other) { return at < other.at; });
    _items.insert(place, std::move(item));
}

void SequenceCore::SetParentIncrement(int increments) {
    _increments = increments;
    for (Item& item : _items)
        if (item.tween) item.tween->SetParentIncrement(increments);
}

double SequenceCore::LoopDuration() const {
    double end = _extent;
    // A callback has no length, but one placed after the last tween still lengthens the loop.
    for (const Item& item : _items) end = std::max(end, item.at + (item.tween ? item.tween->FullDuration() : 0.0));
    return end;
}

void SequenceCore::ApplyLoop(int loop, double position) {
    const double duration = LoopDuration();
    // Odd Yoyo loops run mirrored: with duration 4, position 1 of loop 1 is timeline time 3.
    double at = _loopType == LoopType::Yoyo && loop % 2 == 1 ? duration - position : position;
    // The sequence's own ease bends the time of the whole timeline; the check avoids dividing by
    // zero when it has no length.
    if (duration > 0) at = EaseProgress(at / duration) * duration;
    const bool forward = at >= _lastPosition;
    if (forward) {
        // A callback may kill the sequence midway, so IsActive is asked before each visit and the
        // remaining items are skipped.
        for (std::size_t i = 0; i < _items.size() && IsActive(); ++i) Visit(_items[i], at, true);
    } else {
        for (std::size_t i = _items.size(); i-- > 0 && IsActive();) Visit(_items[i], at, false);
    }
    _lastPosition = at;
}

void SequenceCore::Visit(Item& item, double position, bool forward) {
    if (item.callback) {
        // One end of the range is left out so that a callback fires once per pass. For one at 2,
        // the move 1 to 2 fires it and 2 to 3 does not; on the way back 3 to 2 fires it and 2 to 1
        // does not.
        const bool crossed = forward ? _lastPosition < item.at && item.at <= position
                                     : position <= item.at && item.at < _lastPosition;
        if (crossed) Invoke(item.callback);
        return;
    }
    // A copy, so that the nested tween lives through its own callbacks whatever they kill.
    const std::shared_ptr<TweenCore> tween = item.tween;
    // A large step can jump past a tween's end; the limit makes it land exactly there.
    const double local = std::min(position - item.at, tween->FullDuration());
    if (local < 0 || (!forward && local <= 0)) {
        // Before its place: a tween that has moved goes back to its start; one that has not stays.
        if (tween->HasPlayhead()) tween->GotoTime(kBeforeStart);
        return;
    }
    tween->GotoTime(local);
}

void SequenceCore::ApplyStart() {
    for (std::size_t i = _items.size(); i-- > 0;)
        if (_items[i].tween && _items[i].tween->HasPlayhead()) _items[i].tween->GotoTime(kBeforeStart);
    _lastPosition = -1;
}

void SequenceCore::OnLoopStart(int loop) {
    switch (_loopType) {
        case LoopType::Restart:
            // Backwards, so that tweens of the same value leave it as the earliest one found it.
            for (std::size_t i = _items.size(); i-- > 0;)
                if (_items[i].tween) _items[i].tween->Rewind();
            _lastPosition = -1;
            break;
        case LoopType::Incremental:
            for (Item& item : _items) {
                if (!item.tween) continue;
                // The loop count adds to what an enclosing sequence passed down: 2 from the parent
                // and loop 1 give 3.
                item.tween->SetParentIncrement(_increments + loop);
                item.tween->ResetPlayhead();
            }
            _lastPosition = -1;
            break;
        case LoopType::Yoyo:
            // The position stays, because the next loop sets off from where this one ended: at 4
            // of 4 it turns round, and ApplyLoop sees it going backwards.
            break;
    }
}

void SequenceCore::RewindContent() {
    _increments = 0;
    for (std::size_t i = _items.size(); i-- > 0;)
        if (_items[i].tween) _items[i].tween->Rewind();
    _lastPosition = -1;
}

void SequenceCore::ResetContentPlayhead() {
    for (Item& item : _items)
        if (item.tween) item.tween->ResetPlayhead();
    _lastPosition = -1;
}

void SequenceCore::KillContent() {
    for (Item& item : _items)
        if (item.tween) item.tween->KillNow();
}

void SequenceCore::AbandonContent() {
    for (Item& item : _items)
        if (item.tween) item.tween->Abandon();
}

void SequenceCore::ReleaseContent() {
    // Moved to a local first, so that the list is already empty when destroying the items runs the
    // destructors of whatever their callbacks captured.
    auto items = std::move(_items);
    _items.clear();
}

}  // namespace engine::tween::detail
