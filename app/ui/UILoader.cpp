/*
 * Runs a counted busy overlay: static helpers find or create the loader, and start and stop
 * requests pass a counter that decides whether the panel and its looping animation change state.
 * The animation is built paused at creation, restarted on showing and paused on hiding. Both
 * loader kinds share one holder and one spawned flag, while the coloured kind is looked up through
 * its own cache.
 */
#include "app/ui/UILoader.hpp"

#include <algorithm>

#include "app/ui/OverlayInstance.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

using namespace engine::tween;

Sequence MakeSpinnerSequence(engine::Image& spinner, float angleIncrease, float delay, bool unscaled) {
    Sequence spin = NewSequence();
    spin.AppendInterval(delay);
    // The turn takes no time, so the spinner jumps after each `delay`, and incremental looping
    // adds each jump to the last. With the loader's defaults, -45 and 0.1, a loop adds 45 degrees
    // and eight loops make a full turn in 0.8 seconds.
    spin.Append(LocalRotate(spinner, {0, 0, -angleIncrease}, 0));
    spin.SetLoops(-1, LoopType::Incremental);
    if (unscaled) spin.SetUpdate(true);
    spin.Pause();
    return spin;
}

// Steps run one after another: three images take 3 x 0.25 + 3 x 0.1 = 1.05 seconds a round.
// Unassigned images add no step and no time.
Sequence MakePulseSequence(const std::vector<engine::Ref<engine::Image>>& images) {
    Sequence pulse = NewSequence();
    for (const auto& image : images)
        if (image) pulse.Append(Scale(*image, 1.5f, 0.25f).SetEase(Ease::OutSine));
    for (const auto& image : images)
        if (image) pulse.Append(Scale(*image, 1.0f, 0.1f).SetEase(Ease::OutSine));
    pulse.SetEase(Ease::OutQuad);
    pulse.SetLoops(-1, LoopType::Restart);
    pulse.Pause();
    return pulse;
}

engine::SceneObject& UILoader::Container() { return FindOrCreateHolder(Shared()._container, "LoaderContainer"); }

void UILoader::StartShared() {
    if (UILoader* loader = Instance()) loader->StartLoader();
}

void UILoader::ForceStopShared() {
    if (UILoader* loader = Instance()) loader->StopLoader(true);
}

void UILoader::ShowSharedProgress(float fraction) {
    if (UILoader* loader = Instance()) loader->ShowProgress(fraction);
}

UILoader* UILoader::Instance() {
    UILoader* loader = FindOrCreateOverlay(Shared()._instance, Container(), "Loaders/Loader");
    if (loader != nullptr) Shared().isSpawnedAlready = true;
    return loader;
}

UILoader_Coloring* UILoader_Coloring::Instance() {
    UILoader_Coloring* loader = FindOrCreateOverlay(Own()._instance, Container(), "Loaders/ColoringLoader");
    if (loader != nullptr) Shared().isSpawnedAlready = true;
    return loader;
}

void UILoader::OnCreate() {
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (Shared().isSpawnedAlready) engine::Destroy(&GetSceneObject());
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    Shared().isSpawnedAlready = true;
    // Virtual, so each loader kind builds its own sequence here, before a start can restart it.
    InitilizeLoader();
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
}

void UILoader::InitilizeLoader() {
    if (Loader) _loadingSeq = MakeSpinnerSequence(*Loader, AngleIncreaseFactor, DelayFactor, false);
}

void UILoader_Coloring::InitilizeLoader() { _loadingSeq = MakePulseSequence(ColorImages); }

void UILoader::StartLoader() {
    // Two starts followed by two plain stops count 1, 2, 1, 0; only the first start shows the
    // loader and only the last stop hides it.
    const bool show = StartRequest(_LoaderTriggerCount, isLoaderOn);
    // Even a nested start clears the text, so SetText has to come after StartLoader.
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (!show) return;
    // A nested start has already returned, so it leaves the ring of a running download in place.
    if (ProgressView) ProgressView->SetActive(false);
    if (Loader) Loader->GetSceneObject().SetActive(true);
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    ActivatePanel();
    _loadingSeq.Restart(true);
}

void UILoader::StopLoader(bool forceStop) {
    if (!StopRequest(_LoaderTriggerCount, isLoaderOn, forceStop)) return;
    _loadingSeq.Pause();
    DeactivatePanel();
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
}

void UILoader::ShowProgress(float fraction) {
    if (!isLoaderOn || !ProgressView || !ProgressFill) return;
    if (!ProgressView->IsActiveSelf()) {
        ProgressView->SetActive(true);
        if (Loader) Loader->GetSceneObject().SetActive(false);
    }
    ProgressFill->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
}

void UILoader::SetText(const std::string& inText) {
    if (!LoaderText) return;
    LoaderText->GetSceneObject().SetActive(true);
    LoaderText->SetText(inText);
}

void UILoader::OnDestroy() {
    if (!Shared().isSpawnedAlready) Shared()._instance.Reset();
}

void UILoader::OnApplicationQuit() { Shared()._instance.Reset(); }

}  // namespace wobblo
