/*
 * Runs the start-up overlay through shared registry state: one instance, its holder and a spawned
 * flag. Creation sets the bar to zero and builds the spinner sequence, which StartLoader restarts
 * and StopLoader pauses as they show and hide the panel. Both pass the request count and the on
 * flag to helpers whose answer decides whether the panel changes. Progress goes to the bar as a
 * number and to the status line as text.
 */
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

engine::SceneObject& UISplashLoader::Container() { return FindOrCreateHolder(Shared()._container, "LoaderContainer"); }

UISplashLoader* UISplashLoader::Instance() {
    UISplashLoader* loader = FindOrCreateOverlay(Shared()._instance, Container(), "Loaders/SplashLoader");
    if (loader != nullptr) Shared().isSpawnedAlready = true;
    return loader;
}

// For example 42.0f gives "42%" and 12.5f gives "12.5%"; if the conversion reports an error the
// text is "0%".
std::string UISplashLoader::ProgressText(float progress) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, progress);
    return (error == std::errc() ? std::string(buffer, end) : std::string("0")) + "%";
}

void UISplashLoader::OnCreate() {
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (Shared().isSpawnedAlready) {
        engine::Log::Debug("Deleting duplicate");
        engine::Destroy(&GetSceneObject());
    }
    if (GetSceneObject().GetParent() == nullptr) engine::KeepAcrossScenes(&GetSceneObject());
    Shared().isSpawnedAlready = true;
    initilizeLoader();
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    UIPanel::OnCreate();
}

void UISplashLoader::Start() {
    if (!text) return;
    // Works on a copy, so VersionLine keeps its placeholder. Only the first "XX" is replaced: "v :
    // XX" with version 1.2 becomes "v : 1.2", and a line without it gets the version appended.
    std::string line = VersionLine;
    const std::size_t at = line.find("XX");
    text->SetText(at == std::string::npos ? line + engine::Application::Version()
                                          : line.replace(at, 2, engine::Application::Version()));
}

void UISplashLoader::initilizeLoader() {
    if (LoaderSlider) LoaderSlider->SetValue(0);
    if (Loader) _rotationSeq = MakeSpinnerSequence(*Loader, AngleIncreaseFactor, DelayFactor, true);
}

void UISplashLoader::StartLoader() {
    const bool show = StartRequest(_LoaderTriggerCount, isLoaderOn);
    // Comes before the early return, so a request that leaves the panel as it is still hides the
    // old status line until SetText shows it again.
    if (LoaderText) LoaderText->GetSceneObject().SetActive(false);
    if (!show) return;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    ActivatePanel();
    _rotationSeq.Restart(true);
}

void UISplashLoader::StopLoader(bool forceStop) {
    if (!StopRequest(_LoaderTriggerCount, isLoaderOn, forceStop)) return;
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
    if (!Shared().isSpawnedAlready) Shared()._instance.Reset();
}

void UISplashLoader::OnApplicationQuit() { Shared()._instance.Reset(); }

}  // namespace wobblo
