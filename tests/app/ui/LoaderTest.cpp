/*
 * Tests what the player sees while something loads: the counted spinner, the scene loader's
 * overlay, the splash progress bar and the zooming entrance of a scene's layers. The fixture
 * registers two small scenes and makes Splash the active one before each test. Fades, spins and
 * scene switches advance only as the engine runs frames, so the tests make a request, run a chosen
 * time and then look at alpha, scale or the active scene.
 */
#include <gtest/gtest.h>

#include "app/core/GenericSingleton.hpp"
#include "app/ui/SceneLoadingEffect.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "app/ui/UiTestSupport.hpp"

using namespace engine;
using namespace wobblo;

namespace {

// An empty manager that exists only to have a persistent singleton whose removal can be observed.
class Keeper : public GenericManager<Keeper> {};

class LoaderTest : public testsupport::AppUiTest {
protected:
    LoaderTest() {
        SceneManager::RegisterScene("Splash", [](Scene&) { SceneObject::Create("splash content"); });
        SceneManager::RegisterScene("MainMenu", [](Scene&) { SceneObject::Create("menu content"); });
        SceneManager::LoadScene("Splash");
        engine.RunFrame();
    }
    // Both conditions are needed: a loader that is still fading, or one already told to stop, does
    // not count as on.
    static bool On(UIPanel* loader) { return loader->GetCanvasGroup()->alpha > 0.99f && loader->IsPanelActive; }
};

TEST_F(LoaderTest, StartRequestsAreCounted) {
    UILoader* loader = UILoader::Instance();
    loader->StartLoader();
    loader->StartLoader();
    loader->StopLoader(false);
    Settle();
    EXPECT_TRUE(On(loader));
    loader->StopLoader(false);
    Settle();
    EXPECT_FALSE(On(loader));

    loader->StartLoader();
    loader->StartLoader();
    // A forced stop hides the loader but takes just one request off the count, from 2 to 1. The
    // next start makes it 2 and the plain stop 1, so the loader is still on afterwards.
    loader->StopLoader(true);
    Settle();
    EXPECT_FALSE(On(loader)) << "a forced stop hides at once";
    loader->StartLoader();
    loader->StopLoader(false);
    Settle();
    EXPECT_TRUE(On(loader)) << "one request is still outstanding";
    EXPECT_EQ(loader->_LoaderTriggerCount, 1);

    // The first stop takes the count from 1 to 0, and the second must leave it there, or the next
    // start would not show the loader.
    loader->StopLoader(false);
    loader->StopLoader(false);
    EXPECT_EQ(loader->_LoaderTriggerCount, 0) << "never below zero";
}

TEST_F(LoaderTest, TheSpinnerTurnsFortyFiveDegreesATenthOfASecond) {
    UILoader* loader = UILoader::Instance();
    loader->StartLoader();
    // Eight steps of 45 degrees make 360 by 0.8 seconds. The extra 0.05 keeps the check away from
    // the moment of a step.
    engine.RunForSeconds(0.85);
    const float turned = loader->Loader->GetTransform().localEulerAngles.z;
    EXPECT_NEAR(turned, 360, 0.01f);
    loader->StopLoader(false);
    engine.RunForSeconds(0.5);
    EXPECT_EQ(loader->Loader->GetTransform().localEulerAngles.z, turned) << "paused while hidden";
}

TEST_F(LoaderTest, AColoredLoaderAfterThePlainOneDeletesItself) {
    UILoader* plain = UILoader::Instance();
    // The coloured loader shares its singleton slot with the plain one. The reference turns false
    // once its object is destroyed, which takes a frame.
    Ref<UILoader_Coloring> colored(UILoader_Coloring::Instance());
    engine.RunFrame();
    EXPECT_FALSE(colored);
    EXPECT_EQ(UILoader::Instance(), plain);
}

TEST_F(LoaderTest, LoadSceneWaitsHalfASecondAndHidesAFrameAfterTheSwitch) {
    UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance();
    // Stays at -1 until MainMenu has loaded, then holds the frame number, so the wait can be
    // measured in frames.
    int loadedAt = -1;
    SceneManager::SceneLoaded().AddListener([&](Scene& s, LoadSceneMode) {
        if (s.GetName() == "MainMenu") loadedAt = static_cast<int>(engine.FrameCount());
    });
    const int start = static_cast<int>(engine.FrameCount());
    loader->LoadScene("MainMenu", true);
    EXPECT_EQ(loader->PreviousSceneName, "Splash");
    engine.RunUntil([&] { return loadedAt >= 0; }, 200);
    // Thirty frames are half a second at sixty frames a second.
    EXPECT_GE(loadedAt - start, 30) << "at least half a second";
    EXPECT_FALSE(loader->isLoaderOn) << "stopped at the end of the frame that put the new scene in place";
    EXPECT_EQ(loader->GetCanvasGroup()->alpha, 1) << "which the overlay still covers";
    engine.RunFrames(2);
    EXPECT_LT(loader->GetCanvasGroup()->alpha, 1) << "the fade-out starts with the next frame";
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "MainMenu");
}

TEST_F(LoaderTest, LoadingSplashRemovesThePersistentSingletons) {
    // Creating the manager also creates the object that holds persistent singletons, so the
    // assertion below makes sure there is something to remove.
    Keeper::Instance();
    ASSERT_NE(engine.FindSceneObject("PersistantSingletons"), nullptr);
    UISceneLoader_Coloring::Instance()->LoadScene("Splash", false);
    engine.RunForSeconds(1);
    EXPECT_EQ(engine.FindSceneObject("PersistantSingletons"), nullptr);
    EXPECT_FALSE(Keeper::HasInstance());
}

TEST_F(LoaderTest, AnUnknownSceneLeavesTheCurrentOneAndHidesTheOverlay) {
    UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance();
    // The request is accepted like any other and fails only when the switch is due. The loader
    // must still stop then, or the overlay would stay over the old scene.
    loader->LoadScene("Nowhere", true);
    engine.RunForSeconds(1);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Splash");
    EXPECT_FALSE(loader->isLoaderOn);
    EXPECT_EQ(CountLog("Scene 'Nowhere' couldn't be loaded because it has not been registered"), 1);
}

TEST_F(LoaderTest, SplashProgressMovesTheBarAtOnceAndShowsPercent) {
    UISplashLoader* splash = UISplashLoader::Instance();
    engine.RunFrame();
    EXPECT_EQ(splash->text->GetText(), "v : " + Application::Version());
    splash->SetLoadingProgress(42);
    EXPECT_EQ(splash->LoaderSlider->GetValue(), 42);
    EXPECT_EQ(splash->LoaderText->GetText(), "42%");
    EXPECT_TRUE(splash->LoaderText->GetSceneObject().IsActiveSelf());
    // Whole numbers lose their decimals and fractions keep theirs. The sample values are exact in
    // binary, so rounding cannot change the text.
    const std::pair<float, const char*> texts[] = {{100, "100%"}, {12.5f, "12.5%"}, {0.25f, "0.25%"}};
    for (auto [value, text] : texts) EXPECT_EQ(UISplashLoader::ProgressText(value), text);
}

TEST_F(LoaderTest, TheFirstEntranceZoomsLayersInTurnAndLaterOnesSnap) {
    // The counter is static and outlives a test, so it is set to 0 to make the next effect count
    // as the first entrance.
    SceneLoadingEffect::MenuLaunch = 0;
    auto makeEffect = [&] {
        SceneObject* scene = SceneObject::Create("Background");
        scenes::MakeCanvas(*scene, 0);
        // The object stays inactive until the layers and the easing are in place, because the
        // entrance starts when it is activated.
        scene->SetActive(false);
        auto* effect = scene->AddComponent<SceneLoadingEffect>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* layer = scenes::AddUiObject(scene, "Layer" + std::to_string(i));
            layer->AddComponent<CanvasGroup>();
            effect->Layers.emplace_back(layer);
        }
        effect->EaseType = tween::Ease::Linear;
        scene->SetActive(true);
        return effect;
    };
    SceneLoadingEffect* first = makeEffect();
    EXPECT_EQ(first->Layers[0]->GetTransform().localScale.x, 10);
    EXPECT_EQ(first->Layers[0]->GetComponent<CanvasGroup>()->alpha, 0);
    // Three layers share two seconds, 2/3 each. At about 0.72 seconds the first has landed at
    // scale 1, while the second has only begun and is still near 9.3 on its linear way down from
    // 10.
    engine.RunForSeconds(2.0 / 3 + 0.05);
    EXPECT_NEAR(first->Layers[0]->GetTransform().localScale.x, 1, 1e-4);
    EXPECT_GT(first->Layers[1]->GetTransform().localScale.x, 1.5f);
    engine.RunForSeconds(1.4);
    EXPECT_NEAR(first->Layers[2]->GetTransform().localScale.x, 1, 1e-4);

    // The first entrance has raised the counter, so this one skips the zoom and only fades in.
    SceneLoadingEffect* second = makeEffect();
    engine.RunFrames(2);
    EXPECT_EQ(second->Layers[2]->GetTransform().localScale.x, 1) << "snapped at once";
    EXPECT_LT(second->Layers[2]->GetComponent<CanvasGroup>()->alpha, 0.1f) << "the fade still plays";
}

}  // namespace
