/*
 * Turns a tap on a star into a score counted from 1 and redraws the row to match; OnToggle raises
 * _isRating to shut out further taps and SetStars lowers it at the end.
 */
#include "app/parent/Rating.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

void Rating::Start() {
    engine::Ref<Rating> self(this);
    for (engine::Ref<engine::Toggle>& star : RatingStars) {
        if (!star) continue;
        star->onValueChanged.RemoveAllListeners();
        engine::Ref<engine::Toggle> caller = star;
        star->onValueChanged.AddListener([self, caller](bool) {
            if (self && caller) self->OnToggle(false, caller.Get());
        });
    }
}

void Rating::OnToggle(bool, engine::Toggle* caller) {
    if (_isRating) return;
    for (std::size_t i = 0; i < RatingStars.size(); ++i) {
        // The third star, at index 2, gives 3.
        if (RatingStars[i].Get() == caller) Rate = static_cast<int>(i) + 1;
    }
    // Must be raised before the task starts: an unforced SetStars returns at once while it is
    // false.
    _isRating = true;
    StartTask(SetStars(Rate, false));
    engine::Log::Debug("Rate: " + std::to_string(Rate));
}

engine::Task Rating::SetStars(int rate, bool force) {
    if (!force && !_isRating) co_return;
    for (std::size_t i = 0; i < RatingStars.size(); ++i) {
        // Set without notifying, so the redraw does not re-enter OnToggle.
        if (RatingStars[i]) RatingStars[i]->SetIsOnWithoutNotify(static_cast<int>(i) < rate);
        co_await engine::NextFrame();
    }
    co_await engine::WaitForEndOfFrame();
    _isRating = false;
}

}  // namespace wobblo
