/*
 * Checks the start-up component on a splash scene: how progress events move the loading bar, and
 * how the config-loaded event leads to the main menu. The tests fire ConfigManager's static events
 * by hand in place of a real configuration load, then step the engine's time.
 */
#include <gtest/gtest.h>

#include "app/content/ConfigManager.hpp"
#include "app/TheAllMotherOfInit.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Slider.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class StartUpControllerTest : public testsupport::AppUiTest {
protected:
    StartUpControllerTest() {
        SceneManager::RegisterScene("Splash", [](Scene&) { SceneObject::Create("start")->AddComponent<TheAllMotherOfInit>(); });
        // A bare scene under the expected name is enough, since only the name of the active scene
        // is checked.
        SceneManager::RegisterScene("MainMenu", [](Scene&) { SceneObject::Create("menu"); });
        SceneManager::LoadScene("Splash");
        // A frame runs between asking for the scene and looking for the component in it.
        engine.RunFrame();
        mother = engine.FindFirstObjectByType<TheAllMotherOfInit>();
    }
    TheAllMotherOfInit* mother = nullptr;
};

TEST_F(StartUpControllerTest, OnlyPositiveProgressMovesTheBar) {
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    UISplashLoader* splash = UISplashLoader::Instance();
    ConfigManager::ProgressCounter.Invoke(0);
    ConfigManager::ProgressCounter.Invoke(-5);
    EXPECT_EQ(splash->LoaderSlider->GetValue(), 0);
    ConfigManager::ProgressCounter.Invoke(30);
    EXPECT_EQ(splash->LoaderSlider->GetValue(), 30);
    EXPECT_EQ(splash->LoaderText->GetText(), "30%");
}

TEST_F(StartUpControllerTest, ConfigLoadedLeadsToTheMainMenuAndThenNoLongerReachesIt) {
    ConfigManager::OnConfigLoaded.Invoke();
    // The two runs bracket the change: still the splash after 0.9 seconds, the menu by 1.9.
    engine.RunForSeconds(0.9);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Splash") << "a second's wait first";
    engine.RunForSeconds(1.0);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "MainMenu");
    EXPECT_FALSE(ConfigManager::OnConfigLoaded.HasListeners()) << "leaving the splash cleared both events";
    EXPECT_FALSE(ConfigManager::ProgressCounter.HasListeners());
}

}  // namespace
