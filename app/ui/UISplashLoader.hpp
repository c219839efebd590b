#pragma once

#include <string>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/tween/Sequence.hpp"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace wobblo {

// The start-up overlay: a spinner, a status line, a progress bar from 0 to 100 and the version.
class UISplashLoader : public UIPanel {
public:
    static UISplashLoader* Instance();
    static engine::SceneObject& Container();

    int CriticalLayerSortingOrder = 1000;
    bool isLoaderOn = false;
    int _LoaderTriggerCount = 0;
    engine::tween::Sequence _rotationSeq;
    float AngleIncreaseFactor = -45;
    float DelayFactor = 0.1f;
    engine::Ref<engine::Image> Loader;
    engine::Ref<engine::Text> LoaderText;
    engine::Ref<engine::Text> text;
    // What the version line shows, "XX" standing for the version.
    std::string VersionLine = "v : XX";
    engine::Ref<engine::Slider> LoaderSlider;

    virtual void initilizeLoader();
    virtual void StopLoader(bool forceStop = false);
    virtual void StartLoader();
    virtual void SetText(const std::string& inText);
    // A percentage from 0 to 100: moves the bar at once and shows the number with "%".
    virtual void SetLoadingProgress(float progress);

    // The progress as the status line shows it: the shortest decimal form, then "%".
    static std::string ProgressText(float progress);

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    static OverlayRegistry<UISplashLoader>& Shared() { return OverlayRegistry<UISplashLoader>::Get(); }
};

}  // namespace wobblo
