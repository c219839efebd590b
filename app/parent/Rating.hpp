#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {
class Toggle;
}

namespace wobblo {

// The star row of the feedback form: a tap on a star lights it and every star before it, one per
// frame; taps while the stars are still being redrawn are ignored.
class Rating : public engine::Component {
public:
    std::vector<engine::Ref<engine::Toggle>> RatingStars;
    int Rate = 0;

    void OnToggle(bool isOn, engine::Toggle* caller);
    engine::Task SetStars(int rate, bool force);
    bool IsRating() const { return _isRating; }

protected:
    void Start() override;

private:
    bool _isRating = false;
};

}  // namespace wobblo
