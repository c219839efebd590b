#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Ease.hpp"

namespace wobblo {

// Clears the overlays when its scene starts and plays a zoom-and-fade entrance of the scene's
// background layers; the zoom plays in full only the first time in a run.
class SceneLoadingEffect : public engine::Component {
public:
    static inline int MenuLaunch = 0;

    bool DoAnimation = true;
    std::vector<engine::Ref<engine::SceneObject>> Layers;
    float AnimationTime = 2;
    float StartScale = 10;
    engine::tween::Ease EaseType = engine::tween::Ease::OutQuad;
    float _animTime = 0;

protected:
    void OnCreate() override;
    void Start() override;

private:
    engine::Task Zoom();
    engine::Task Fade();
};

}  // namespace wobblo
