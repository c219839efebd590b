#include "app/core/TheAllMotherOfInit.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/SceneLoadingEffect.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// The splash intro: the title on the splash loader pops in, then the start-up begins.
class SplashIntro : public engine::Component {
public:
    float Duration = 0.8f;
    engine::Event<> onFinished;

protected:
    void Start() override { StartTask(Play()); }

private:
    engine::Task Play() {
        if (UISplashLoader* splash = UISplashLoader::Instance()) {
            splash->StartLoader();
            if (SceneObject* title = splash->GetSceneObject().Find("Title")) {
                title->GetTransform().localScale = {0.2f, 0.2f, 1};
                engine::tween::Scale(*title, 1.0f, Duration).SetEase(engine::tween::Ease::OutBack);
            }
        }
        co_await engine::WaitForSeconds(Duration);
        onFinished.Invoke();
    }
};

}  // namespace

void RegisterStartScenes() {
    engine::SceneManager::RegisterScene("Splash", [](engine::Scene&) {
        SceneObject* root = SceneObject::Create("SplashRoot");
        auto* mother = root->AddComponent<TheAllMotherOfInit>();
        auto* intro = root->AddComponent<SplashIntro>();
        engine::Ref<TheAllMotherOfInit> start(mother);
        intro->onFinished.AddListener([start] {
            if (start) start->Initialize();
        });
    });

    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {
        SceneObject::Create("InputWatcher")->AddComponent<HardwareInputManager>();
        SceneObject* canvas = SceneObject::Create("MainMenuCanvas");
        MakeCanvas(*canvas, 0);
        SceneObject* background = &AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject();
        Stretch(background);
        background->AddComponent<engine::CanvasGroup>();

        SceneObject* header = &AddBox(canvas, "Header", Palette::Sky, 0)->GetSceneObject();
        Place(header, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
        header->AddComponent<engine::CanvasGroup>();
        engine::Text* title = AddLabel(header, "Title", "Wobblo", Metrics::TitleText, Palette::White);
        title->bold = true;
        Stretch(&title->GetSceneObject());

        // The catalogue's levels fill this area.
        SceneObject* catalogue = AddUiObject(canvas, "CatalogueArea");
        Place(catalogue, {0, 0}, {1, 1}, {0, -90}, {-120, -240});
        engine::Text* hint = AddLabel(catalogue, "Hint", "Pick a picture to colour!", 72, Palette::Grape);
        Stretch(&hint->GetSceneObject());

        canvas->AddComponent<BackPressController>();
        auto* effect = canvas->AddComponent<SceneLoadingEffect>();
        effect->Layers = {background, header};
        effect->StartScale = 1.2f;
        effect->AnimationTime = 0.8f;
    });
}

}  // namespace wobblo::scenes
