#pragma once

#include <string>
#include <vector>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/tween/Sequence.hpp"

namespace engine {
class Image;
}

namespace wobblo {

// Covers the screen while the engine switches scenes, and performs the switch.
class UISceneLoader : public UIPanel {
public:
    static UISceneLoader* Instance();
    static engine::SceneObject& Container();

    int CriticalLayerSortingOrder = 2000;
    bool isLoaderOn = false;
    int _LoaderTriggerCount = 0;
    engine::tween::Sequence _loadingSeq;
    float AngleIncreaseFactor = -45;
    float DelayFactor = 0.1f;
    engine::Ref<engine::Image> Loader;
    std::string PreviousSceneName;

    virtual void InitilizeLoader();
    void StartLoader();
    void StopLoader(bool forceStop = false);

    // Waits half a second, loads `sceneName` in single mode, and hides the overlay one frame after
    // the new scene is in place. Loading "Splash" first removes the persistent singletons.
    void LoadScene(const std::string& sceneName, bool showLoader);
    void LoadPreviousScene() { LoadScene(PreviousSceneName, true); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Shared by the plain and the coloured scene loader.
    static OverlayRegistry<UISceneLoader>& Shared() { return OverlayRegistry<UISceneLoader>::Get(); }

private:
    engine::Task SwitchScene(std::string sceneName);
};

// The scene loader whose row of coloured images pulses.
class UISceneLoader_Coloring : public UISceneLoader {
public:
    static UISceneLoader_Coloring* Instance();

    std::vector<engine::Ref<engine::Image>> ColorImages;

    void InitilizeLoader() override;

private:
    static OverlayRegistry<UISceneLoader_Coloring>& Own() { return OverlayRegistry<UISceneLoader_Coloring>::Get(); }
};

}  // namespace wobblo
