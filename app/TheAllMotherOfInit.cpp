/*
 * Runs the start-up as a chain of events: Initialize starts the version fetch, ConfigManager's
 * events report progress and completion, and completion starts the task that opens the main menu.
 * The listeners must be in place before Initialize runs, or an early event would be missed.
 */
#include "app/TheAllMotherOfInit.hpp"

#include "app/localization/LocalizedText.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {

void TheAllMotherOfInit::OnCreate() {
    engine::Application::SetTargetFrameRate(60);
    engine::Input::SetMultiTouchEnabled(false);
}

void TheAllMotherOfInit::OnEnable() {
    ConfigManager::ProgressCounter.AddListener([this](float progress) { UpdateProgress(progress); }, this);
    ConfigManager::OnConfigLoaded.AddListener([this] { OnConfigLoaded(); }, this);
}

void TheAllMotherOfInit::OnDisable() {
    // Every subscriber goes, not only this one: the events belong to the start-up.
    ConfigManager::ProgressCounter.RemoveAllListeners();
    ConfigManager::OnConfigLoaded.RemoveAllListeners();
}

void TheAllMotherOfInit::Initialize() {
    engine::Log::Debug("MotherOfAllInitCalled");
    ConfigManager::Instance().FetchVersion();
    if (UISplashLoader* splash = UISplashLoader::Instance()) splash->SetText(Tr("Loading"));
}

void TheAllMotherOfInit::UpdateProgress(float obj) {
    // Zero or negative progress is ignored, so the splash keeps the last value it showed.
    if (obj <= 0) return;
    UISplashLoader* splash = UISplashLoader::Instance();
    if (splash != nullptr && splash->GetSceneObject().IsActiveInHierarchy()) {
        splash->SetLoadingProgress(obj);
    }
}

void TheAllMotherOfInit::OnConfigLoaded() {
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->TriggerToast(Tr("ConfigLoaded"), 2);
    // The scene change runs as a task because it waits first; this handler returns at once.
    StartTask(loadMainMenu());
}

engine::Task TheAllMotherOfInit::loadMainMenu() {
    co_await engine::WaitForSeconds(1);
    // Loader and splash are looked up after the wait, as either may be gone by then. The splash is
    // stopped whether or not a loader was found.
    if (UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance()) {
        loader->LoadScene(EnumeratorExtensions::GetDescription(EScenes::MainMenu), true);
    }
    if (UISplashLoader* splash = UISplashLoader::Instance()) splash->StopLoader(false);
}

}  // namespace wobblo
