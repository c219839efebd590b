/*
 * Opens a camera source at start and shows its newest frame on an image inside the canvas's page,
 * cropped to the page's shape. A source that does not open is dropped, so a non-null _source
 * stands for a working camera in HasCamera, the notice and Update.
 */
#include "app/colouring/SelfieCameraController.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {

void SelfieCameraController::Start() {
    if (!CameraImage && Canvas) {
        if (engine::SceneObject* page = Canvas->GetSceneObject().Find("Page")) {
            engine::SceneObject* object = engine::SceneObject::Create("CameraPicture", page);
            // First among its siblings, the picture is drawn beneath them, and with raycastTarget
            // off touches pass through to the canvas.
            object->SetAsFirstSibling();
            object->AddComponent<engine::RectTransform>()->StretchToParent();
            auto* picture = object->AddComponent<engine::RawImage>();
            picture->raycastTarget = false;
            CameraImage = picture;
        }
    }
    _source = CameraFrameSource::Create();
    if (_source && !_source->Open()) _source.reset();
    if (NoCameraNotice) NoCameraNotice->SetActive(!_source);
    if (CameraImage) CameraImage->GetSceneObject().SetActive(_source != nullptr);
}

void SelfieCameraController::Update() {
    if (!_source || !CameraImage) return;
    auto frame = _source->NextFrame();
    // No new frame leaves the last texture and crop standing.
    if (!frame) return;
    // The middle of the picture, cut to the page's shape rather than squeezed into it.
    if (auto* rect = CameraImage->GetSceneObject().GetComponent<engine::RectTransform>()) {
        const engine::Vector2 size = rect->GetSize();
        const float page = size.y > 0 ? size.x / size.y : 1;
        const float camera = frame->GetHeight() > 0 ? static_cast<float>(frame->GetWidth()) / frame->GetHeight() : 1;
        // The longer side is trimmed equally at both ends. A 1280 by 720 frame (1.78) on a 4:3
        // page (1.33) keeps 0.75 of its width, starting at 0.125.
        if (camera > page)
            CameraImage->uvRect = {(1 - page / camera) / 2, 0, page / camera, 1};
        else
            CameraImage->uvRect = {0, (1 - camera / page) / 2, 1, camera / page};
    }
    CameraImage->texture = std::move(frame);
}

}  // namespace wobblo
