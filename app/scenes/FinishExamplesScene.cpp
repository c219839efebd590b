/*
 * Registers a scene with a grid of buttons, each of which sets off one celebration piece on its
 * own, without a page being coloured. Two small factories, one for stars and one for effects, turn
 * a number or a tag into a click action; the table pairs these with names and colours, and the
 * loop at the end makes the buttons from it.
 */
#include <functional>
#include <string>

#include "app/colouring/FinishUI.hpp"
#include "app/colouring/ParticleManager.hpp"
#include "app/colouring/SaveToGallery.hpp"
#include "app/scenes/FinishButtons.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

// The celebration pieces one by one: the finish screen with each number of stars, the effects by
// tag at the middle of the screen, and the camera flash.
void RegisterFinishExamplesScene() {
    engine::SceneManager::RegisterScene("FinishExamples", [](engine::Scene&) {
        SceneObject* canvas = SceneObject::Create("ExamplesCanvas");
        MakeCanvas(*canvas, 0);
        Stretch(&AddBox(canvas, "Background", Palette::Grape, 0)->GetSceneObject());
        engine::Text* title = AddLabel(canvas, "Title", "Well done and sparkles", Metrics::TitleText, Palette::White);
        title->bold = true;
        Place(&title->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {1600, 140});

        // The flash button's handler outlives this builder, so it holds the sheet through a Ref.
        engine::Ref<engine::CanvasGroup> flashRef(AddFlashPanel(canvas));
        ParticleManager::Instance();

        // The inner lambda copies n, since it runs after this call has ended. The finish screen
        // gets an empty home action here, as there is no page to leave.
        auto stars = [](int n) {
            return [n] {
                if (FinishUI* finish = FinishUI::Instance()) finish->ShowFinishStars({}, n);
            };
        };
        // Copying the bare pointer is enough because the tags are string literals, which live as
        // long as the program.
        auto emit = [](const char* tag) {
            return [tag] {
                if (ParticleManager* manager = ParticleManager::Instance()) manager->EmitParticle(tag, {960, 540});
            };
        };
        const std::tuple<const char*, const char*, engine::Color, std::function<void()>> examples[] = {
            {"NoStars", "0 stars", Palette::Coral, stars(0)},
            {"OneStar", "1 star", Palette::Orange, stars(1)},
            {"TwoStars", "2 stars", Palette::Sun, stars(2)},
            {"ThreeStars", "3 stars", Palette::Grass, stars(3)},
            {"ClickEffect", "Sparkles", Palette::Sky, emit("click")},
            {"ConfettiEffect", "Confetti", Palette::DeepSky, emit("confetti")},
            {"FlashExample", "Flash", Palette::Ink,
             [flashRef] {
                 if (flashRef) SaveToGallery::FlashScreen(*flashRef);
             }},
        };
        int index = 0;
        for (const auto& [name, label, color, run] : examples) {
            engine::Button* button = AddButton(canvas, name, label, color, {400, 160});
            // Four columns 440 apart, centred on zero: index 0 gives -660, index 3 gives 660, and
            // index 4 starts the lower row at -660 again. A button 400 wide leaves a gap of 40.
            const float x = (static_cast<float>(index % 4) - 1.5f) * 440;
            const float y = index < 4 ? 120.0f : -120.0f;
            Centre(&button->GetSceneObject(), {x, y}, {400, 160});
            button->onClick.AddListener(run);
            ++index;
        }
    });
}

}  // namespace wobblo::scenes
