/*
 * Covers the screen during a scene change and carries the change out. LoadScene optionally shows
 * the overlay and starts SwitchScene, a task that waits, loads, and then releases the overlay.
 * Showing and hiding follow the activity loader: counted requests, a panel fade and a looping
 * sequence built by InitilizeLoader. The plain and the coloured variant share the holder and the
 * spawned flag.
 */
#include "app/ui/UISceneLoader.hpp"

#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UILoader.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

namespace wobblo {

engine::SceneObject& UISceneLoader::Container() {
    return FindOrCreateHolder(Shared()._container, "UISceneLoaderContainer");
}

UISceneLoader* UISceneLoader::Instance() {
    UISceneLoader* loader = FindOrCreateOverlay(Shared()._instance, Container(), "Loaders/UISceneLoader");
    if (loader != nullptr) Shared().isSpawnedAlready = true;
    return loader;
}

// The instance is kept in this class's own registry, but the spawned flag is set in the shared
// one, where OnCreate of either variant looks.
UISceneLoader_Coloring* UISceneLoader_Coloring::Instance() {
    UISceneLoader_Coloring* loader = FindOrCreateOverlay(Own()._instance, Container(), "Loaders/ColoringSceneLoader");
    if (loader != nullptr) Shared().isSpawnedAlready = true;
    return loader;
}

void UISceneLoader::OnCreate() {
    if (Shared().isSpawnedAlready) engine::Destroy(&GetSceneObject());
    // Only a root object is marked; a loader with a parent lives as long as that parent does.
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    Shared().isSpawnedAlready = true;
    // A virtual call, so the coloured variant builds its pulse here instead of the spinner.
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
    if (!StartRequest(_LoaderTriggerCount, isLoaderOn)) return;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    ActivatePanel();
    _loadingSeq.Restart(true);
}

void UISceneLoader::StopLoader(bool forceStop) {
    if (!StopRequest(_LoaderTriggerCount, isLoaderOn, forceStop)) return;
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

// Takes the name by value: the task goes on after LoadScene has returned, when a reference to the
// caller's string could be dangling.
engine::Task UISceneLoader::SwitchScene(std::string sceneName) {
    // Longer than the default fade-in of 0.2 s, so the overlay is opaque before loading begins.
    co_await engine::WaitForSeconds(0.5f);
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    co_await engine::WaitFor(operation);
    // Lets the new scene get through a frame under the cover before the fade-out starts.
    co_await engine::WaitForEndOfFrame();
    StopLoader(false);
}

void UISceneLoader::OnDestroy() {
    if (!Shared().isSpawnedAlready) Shared()._instance.Reset();
}

void UISceneLoader::OnApplicationQuit() { Shared()._instance.Reset(); }

}  // namespace wobblo
