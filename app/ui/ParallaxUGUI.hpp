#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Rect.hpp"

namespace engine {
class SceneObject;
}

namespace wobblo {

enum class RepositionModes { InfiniteScroll = 0, RandomScroll = 1 };

// One moving layer of a parallax background: the direct children of `Layer` drift along one axis
// and come back in from the other side when they leave the rectangle.
struct ParallaxElement {
    engine::Ref<engine::SceneObject> Layer;
    RepositionModes RepositionMode = RepositionModes::InfiniteScroll;
    // Its sign gives the direction.
    float SpeedRatio = 1;
    float MinEdge = 0;
    float MaxEdge = 0;
    bool isHorizontal = true;
    engine::Rect ScreenRect;
    std::vector<engine::Ref<engine::SceneObject>> ObjectsInLayer;
};

// A background of layers that drift at their own speeds within this object's rectangle.
class ParallaxUGUI : public engine::Component {
public:
    struct Bounds {
        engine::Vector2 center;
        engine::Vector2 size;
    };

    float Speed = 1;
    bool StartParallax = false;
    std::vector<ParallaxElement> Layers;
    Bounds ScreenBounds;

    // Places objects of the element that have left the rectangle anew.
    void Reposition(ParallaxElement& element);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace wobblo
