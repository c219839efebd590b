#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

// Removes its whole hierarchy, or only switches its own object off, a moment after it is enabled.
class selfDestroy : public engine::Component {
public:
    float triggerTimer = 0.5f;
    bool shouldDisable = false;

protected:
    void OnEnable() override { StartTask(Trigger()); }

private:
    engine::Task Trigger() {
        co_await engine::WaitForSeconds(triggerTimer);
        if (shouldDisable) {
            GetSceneObject().SetActive(false);
        } else {
            engine::Destroy(GetSceneObject().GetRoot());
        }
    }
};

}  // namespace wobblo
