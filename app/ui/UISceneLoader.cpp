#include "app/ui/UISceneLoader.hpp"

#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UILoader.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

namespace wobblo {

bool& UISceneLoader::IsSpawnedAlready() {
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

engine::SceneObject& UISceneLoader::Container() { return FindOrCreateHolder(_container, "UISceneLoaderContainer"); }

UISceneLoader* UISceneLoader::Instance() {
    UISceneLoader* loader = FindOrCreateOverlay(_instance, Container(), "Loaders/UISceneLoader");
    if (loader != nullptr) IsSpawnedAlready() = true;
    return loader;
}

UISceneLoader_Coloring* UISceneLoader_Coloring::Instance() {
    static bool watching = false;
    if (!watching) {
        watching = true;
        engine::Engine::OnEngineReset([] { _instance.Reset(); });
    }
    UISceneLoader_Coloring* loader = FindOrCreateOverlay(_instance, Container(), "Loaders/ColoringSceneLoader");
    if (loader != nullptr) IsSpawnedAlready() = true;
    return loader;
}

void UISceneLoader::OnCreate() {
    if (IsSpawnedAlready()) engine::Destroy(&GetSceneObject());
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    IsSpawnedAlready() = true;
    InitilizeLoader();
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
}

void UISceneLoader::InitilizeLoader() {
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    if (Loader) _loadingSeq = MakeSpinnerSequence(*Loader, AngleIncreaseFactor, DelayFactor, false);
}

void UISceneLoader_Coloring::InitilizeLoader() { _loadingSeq = MakePulseSequence(ColorImages); }

void UISceneLoader::StartLoader() {
    ++_LoaderTriggerCount;
    if (isLoaderOn) return;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    isLoaderOn = true;
    ActivatePanel();
    _loadingSeq.Restart(true);
}

void UISceneLoader::StopLoader(bool forceStop) {
    _LoaderTriggerCount = std::max(0, _LoaderTriggerCount - 1);
    if (_LoaderTriggerCount > 0 && !forceStop) return;
    isLoaderOn = false;
    _loadingSeq.Pause();
    DeactivatePanel();
}

void UISceneLoader::LoadScene(const std::string& sceneName, bool showLoader) {
    if (sceneName == EnumeratorExtensions::GetDescription(EScenes::Splash)) {
        if (engine::SceneObject* singletons = engine::Engine::Current().FindSceneObject("PersistantSingletons", true)) {
            engine::Destroy(singletons);
        }
    }
    if (showLoader) StartLoader();
    PreviousSceneName = engine::SceneManager::GetActiveScene().GetName();
    StartTask(SwitchScene(sceneName));
}

engine::Task UISceneLoader::SwitchScene(std::string sceneName) {
    co_await engine::WaitForSeconds(0.5f);
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    co_await engine::WaitFor(operation);
    co_await engine::WaitForEndOfFrame();
    StopLoader(false);
}

void UISceneLoader::OnDestroy() {
    if (!IsSpawnedAlready()) _instance.Reset();
}

void UISceneLoader::OnApplicationQuit() { _instance.Reset(); }

}  // namespace wobblo
