#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.hpp"

namespace engine::tween::detail {

// A timeline of nested tweens and callbacks. It owns what it holds: the nested tweens leave the
// manager and move only when the sequence moves them.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(Ease::Linear) {}

    // False when the tween cannot be nested (it is this sequence, already nested, or killed).
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendInterval(double seconds);
    void Prepend(double seconds);
    double End() const { return LoopDuration(); }
    double LastInsertTime() const { return _lastInsertTime; }

    void SetParentIncrement(int increments) override;

protected:
    double LoopDuration() const override;
    void ApplyLoop(int loop, double position) override;
    void ApplyStart() override;
    void OnLoopStart(int loop) override;
    void RewindContent() override;
    void ResetContentPlayhead() override;
    void KillContent() override;
    void AbandonContent() override;
    void ReleaseContent() override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    void AddItem(Item item);
    void Visit(Item& item, double position, bool forward);

    std::vector<Item> _items;  // ordered by start time, then by insertion
    double _extent = 0;  // intervals make a sequence longer than its items
    double _lastInsertTime = 0;
    double _lastPosition = -1;  // where the last move left the timeline; -1 before the first
    int _increments = 0;
};

}  // namespace engine::tween::detail
