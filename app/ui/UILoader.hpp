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

// The activity loader: covers a screen while slow work runs. Start requests are counted; the
// loader hides when the last one is released (or at once on a forced stop).
class UILoader : public UIPanel {
public:
    static UILoader* Instance();
    static engine::SceneObject& Container();
    // Start and forced stop of the shared loader; nothing happens when its template is missing.
    static void StartShared();
    static void ForceStopShared();
    // How far the download behind the shared loader has come, from 0 to 1.
    static void ShowSharedProgress(float fraction);

    int CriticalLayerSortingOrder = 1000;
    bool isLoaderOn = false;
    int _LoaderTriggerCount = 0;
    engine::tween::Sequence _loadingSeq;
    float AngleIncreaseFactor = -45;
    float DelayFactor = 0.1f;
    engine::Ref<engine::Image> Loader;
    engine::Ref<engine::Text> LoaderText;
    // A ring that fills as a download comes in, as a catalogue tile's does; it takes the spinner's
    // place from the first progress until the loader starts again.
    engine::Ref<engine::SceneObject> ProgressView;
    engine::Ref<engine::Image> ProgressFill;

    virtual void InitilizeLoader();
    virtual void StopLoader(bool forceStop = false);
    virtual void StartLoader();
    virtual void SetText(const std::string& inText);
    // Nothing while the loader is hidden, or for a loader without a ring.
    void ShowProgress(float fraction);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Shared by the plain and the coloured loader: only one of them can exist in a run.
    static OverlayRegistry<UILoader>& Shared() { return OverlayRegistry<UILoader>::Get(); }
};

// The activity loader whose row of coloured images pulses.
class UILoader_Coloring : public UILoader {
public:
    static UILoader_Coloring* Instance();

    std::vector<engine::Ref<engine::Image>> ColorImages;

    void InitilizeLoader() override;

private:
    static OverlayRegistry<UILoader_Coloring>& Own() { return OverlayRegistry<UILoader_Coloring>::Get(); }
};

// Builds the pulse of coloured loaders: each image grows to 1.5 in turn, then each shrinks back.
engine::tween::Sequence MakePulseSequence(const std::vector<engine::Ref<engine::Image>>& images);
// Builds the spinner: a jump of 45 degrees every step, endlessly.
engine::tween::Sequence MakeSpinnerSequence(engine::Image& spinner, float angleIncrease, float delay, bool unscaled);

}  // namespace wobblo
