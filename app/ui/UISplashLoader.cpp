#include "app/ui/UISplashLoader.hpp"

#include <charconv>

#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UILoader.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

bool& UISplashLoader::IsSpawnedAlready() {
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

engine::SceneObject& UISplashLoader::Container() { return FindOrCreateHolder(_container, "LoaderContainer"); }

UISplashLoader* UISplashLoader::Instance() {
    UISplashLoader* loader = FindOrCreateOverlay(_instance, Container(), "Loaders/SplashLoader");
    if (loader != nullptr) IsSpawnedAlready() = true;
    return loader;
}

std::string UISplashLoader::ProgressText(float progress) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, progress);
    return (error == std::errc() ? std::string(buffer, end) : std::string("0")) + "%";
}

void UISplashLoader::OnCreate() {
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (IsSpawnedAlready()) {
        engine::Log::Info("Deleting duplicate");
        engine::Destroy(&GetSceneObject());
    }
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    IsSpawnedAlready() = true;
    initilizeLoader();
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
}

void UISplashLoader::Start() {
    if (text) text->SetText("v : " + engine::Application::Version());
}

void UISplashLoader::initilizeLoader() {
    if (LoaderSlider) LoaderSlider->SetValue(0);
    if (Loader) _rotationSeq = MakeSpinnerSequence(*Loader, AngleIncreaseFactor, DelayFactor, true);
}

void UISplashLoader::StartLoader() {
    ++_LoaderTriggerCount;
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (isLoaderOn) return;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    isLoaderOn = true;
    ActivatePanel();
    _rotationSeq.Restart(true);
}

void UISplashLoader::StopLoader(bool forceStop) {
    _LoaderTriggerCount = std::max(0, _LoaderTriggerCount - 1);
    if (_LoaderTriggerCount > 0 && !forceStop) return;
    isLoaderOn = false;
    _rotationSeq.Pause();
    DeactivatePanel();
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
}

void UISplashLoader::SetText(const std::string& inText) {
    if (!LoaderText) return;
    LoaderText->GetSceneObject().SetActive(true);
    LoaderText->SetText(inText);
}

void UISplashLoader::SetLoadingProgress(float progress) {
    if (LoaderSlider) LoaderSlider->SetValue(progress);
    SetText(ProgressText(progress));
}

void UISplashLoader::OnDestroy() {
    if (!IsSpawnedAlready()) _instance.Reset();
}

void UISplashLoader::OnApplicationQuit() { _instance.Reset(); }

}  // namespace wobblo
