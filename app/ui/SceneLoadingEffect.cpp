/*
 * Brings a scene's layers in by growing and fading them. OnCreate first clears the toast and the
 * loader, even without animation, and then makes the layers transparent at their start scale.
 * Start launches two tasks that wait for the end of the frame and then animate scale and opacity
 * independently.
 */
#include "app/ui/SceneLoadingEffect.hpp"

#include "app/ui/UILoader.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace wobblo {
namespace {

void SetOpacity(engine::SceneObject& layer, float alpha) {
    // A canvas group wins over an image. FadeIn must choose in the same order, or it would raise
    // one opacity while the other stays at zero.
    if (auto* group = layer.GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* image = layer.GetComponent<engine::Image>()) {
        image->color.a = alpha;
    }
}

void FadeIn(engine::SceneObject& layer, float duration, engine::tween::Ease ease) {
    if (auto* group = layer.GetComponent<engine::CanvasGroup>()) {
        engine::tween::Fade(*group, 1, duration).SetEase(ease);
    } else if (auto* image = layer.GetComponent<engine::Image>()) {
        engine::tween::Fade(*image, 1, duration).SetEase(ease);
    }
}

}  // namespace

void SceneLoadingEffect::OnCreate() {
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->KillToast();
    UILoader::ForceStopShared();
    if (!DoAnimation) return;
    for (auto& ref : Layers) {
        if (engine::SceneObject* layer = ref.Get()) {
            layer->GetTransform().localScale = {StartScale, StartScale, StartScale};
            SetOpacity(*layer, 0);
        }
    }
}

void SceneLoadingEffect::Start() {
    // Only the first launch zooms over time; later ones get zero, which makes Zoom set the final
    // scale at once. Fade uses AnimationTime directly and so runs on each launch. The count goes
    // up only after this choice.
    _animTime = MenuLaunch <= 0 ? AnimationTime : 0;
    StartTask(Zoom());
    StartTask(Fade());
    ++MenuLaunch;
}

engine::Task SceneLoadingEffect::Zoom() {
    co_await engine::WaitForEndOfFrame();
    if (!DoAnimation) co_return;
    const auto n = static_cast<float>(Layers.size());
    for (std::size_t k = 1; k <= Layers.size(); ++k) {
        engine::SceneObject* layer = Layers[k - 1].Get();
        if (layer == nullptr) continue;
        // Later layers take longer, the last one the full time: four layers and 2 seconds give
        // 0.5, 1, 1.5 and 2.
        const float duration = _animTime * static_cast<float>(k) / n;
        if (duration <= 0) {
            layer->GetTransform().localScale = engine::Vector3::One();
        } else {
            engine::tween::Scale(*layer, 1.0f, duration).SetEase(EaseType);
        }
    }
}

engine::Task SceneLoadingEffect::Fade() {
    co_await engine::WaitForEndOfFrame();
    if (!DoAnimation) co_return;
    for (auto& ref : Layers) {
        if (engine::SceneObject* layer = ref.Get()) FadeIn(*layer, AnimationTime, EaseType);
        // Starts the fades one frame apart; an empty entry still uses up its frame.
        co_await engine::NextFrame();
    }
}

}  // namespace wobblo
