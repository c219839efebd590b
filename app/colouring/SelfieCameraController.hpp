#pragma once

#include <memory>

#include "app/colouring/CameraFrameSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class RawImage;
}

namespace kit {
class CanvasController;
}

namespace wobblo {

// The selfie screen's live picture behind the page's outline: each new camera picture replaces
// the last; with no camera a friendly notice shows and the page lies on plain paper.
class SelfieCameraController : public engine::Component {
public:
    // The picture lies under the canvas's paint, inside its fitted page ("Page"), made at start.
    engine::Ref<kit::CanvasController> Canvas;
    engine::Ref<engine::RawImage> CameraImage;
    engine::Ref<engine::SceneObject> NoCameraNotice;

    bool HasCamera() const { return _source != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { _source.reset(); }

private:
    std::unique_ptr<CameraFrameSource> _source;
};

}  // namespace wobblo
