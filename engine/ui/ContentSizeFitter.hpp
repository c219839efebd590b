#pragma once

#include "engine/core/Component.hpp"

namespace engine {

// Sizes its own rectangle to what its content asks for (the layout sizes of its object, such as
// those a layout group computes from the children), per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // The layout pass calls it for each axis before the object's own group places the children.
    void SetLayout(int axis);

protected:
    void OnEnable() override;
};

}  // namespace engine
