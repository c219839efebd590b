#include "app/ui/UILoader.hpp"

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
    spin.Append(LocalRotate(spinner, {0, 0, -angleIncrease}, 0));
    spin.SetLoops(-1, LoopType::Incremental);
    if (unscaled) spin.SetUpdate(true);
    spin.Pause();
    return spin;
}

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

bool& UILoader::IsSpawnedAlready() {
    static bool spawned = false;
    static bool watching = false;
    if (!watching) {
        watching = true;
        engine::Engine::OnEngineReset([] {
            spawned = false;
            _instance.Reset();
            _container.Reset();
        });
    }
    return spawned;
}

engine::SceneObject& UILoader::Container() { return FindOrCreateHolder(_container, "LoaderContainer"); }

UILoader* UILoader::Instance() {
    UILoader* loader = FindOrCreateOverlay(_instance, Container(), "Loaders/Loader");
    if (loader != nullptr) IsSpawnedAlready() = true;
    return loader;
}

UILoader_Coloring* UILoader_Coloring::Instance() {
    static bool watching = false;
    if (!watching) {
        watching = true;
        engine::Engine::OnEngineReset([] { _instance.Reset(); });
    }
    UILoader_Coloring* loader = FindOrCreateOverlay(_instance, Container(), "Loaders/ColoringLoader");
    if (loader != nullptr) IsSpawnedAlready() = true;
    return loader;
}

void UILoader::OnCreate() {
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (IsSpawnedAlready()) engine::Destroy(&GetSceneObject());
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    IsSpawnedAlready() = true;
    InitilizeLoader();
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
}

void UILoader::InitilizeLoader() {
    if (Loader) _loadingSeq = MakeSpinnerSequence(*Loader, AngleIncreaseFactor, DelayFactor, false);
}

void UILoader_Coloring::InitilizeLoader() { _loadingSeq = MakePulseSequence(ColorImages); }

void UILoader::StartLoader() {
    ++_LoaderTriggerCount;
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (isLoaderOn) return;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    isLoaderOn = true;
    ActivatePanel();
    _loadingSeq.Restart(true);
}

void UILoader::StopLoader(bool forceStop) {
    _LoaderTriggerCount = std::max(0, _LoaderTriggerCount - 1);
    if (_LoaderTriggerCount > 0 && !forceStop) return;
    isLoaderOn = false;
    _loadingSeq.Pause();
    DeactivatePanel();
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
}

void UILoader::SetText(const std::string& inText) {
    if (!LoaderText) return;
    LoaderText->GetSceneObject().SetActive(true);
    LoaderText->SetText(inText);
}

void UILoader::OnDestroy() {
    if (!IsSpawnedAlready()) _instance.Reset();
}

void UILoader::OnApplicationQuit() { _instance.Reset(); }

}  // namespace wobblo
