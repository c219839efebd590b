/*
 * Registers a scene with one button for each dialog, loader or toast, so that they can be tried
 * without the flows that normally raise them. A table holds the name, label, colour and action of
 * each example, and the loop at the end turns it into buttons. Dialog actions report back through
 * ShowResult, which shows a toast, so the callback that ran can be seen on screen. The loaders are
 * stopped by a delayed call or by the end of a tween, as no real work stands behind them.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/core/ComponentExtensions.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// A rainbow target drawn in code, for the picture announcement.
std::shared_ptr<engine::Sprite> RainbowPicture() {
    constexpr int size = 512;
    auto texture = std::make_shared<engine::Texture>(size, size, "Rainbow");
    constexpr engine::Color rings[] = {Palette::Coral, Palette::Orange, Palette::Sun, Palette::Grass, Palette::Sky,
                                       Palette::Grape};
    // Taken by reference, so the loop writes straight into the texture's own bytes, four to a
    // pixel.
    auto& pixels = texture->Pixels();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half moves the sample to the middle of the pixel, which keeps the disc
            // symmetrical: columns 255 and 256 lie at -0.5 and 0.5 from the centre.
            const float dx = static_cast<float>(x) - size / 2.0f + 0.5f;
            const float dy = static_cast<float>(y) - size / 2.0f + 0.5f;
            // Distance from the centre as a share of the radius: 0 in the middle, 1 at the rim.
            const float r = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
            const std::size_t at = (static_cast<std::size_t>(y) * size + x) * 4;
            // Skips the corners outside the disc, and also guards the array below: with r under 1,
            // r * 6 cuts down to 5 at most. Halfway out, r = 0.5 picks index 3, which is Grass.
            if (r >= 1) continue;
            const engine::Color c = rings[static_cast<int>(r * 6)];
            // The distance to the rim in pixels, held between 0 and 1, serves as alpha. Only the
            // last pixel fades, so half a pixel from the rim gives 0.5 and a byte of 127; further
            // in the rings are solid.
            const float edge = std::clamp((1 - r) * size / 2.0f, 0.0f, 1.0f);
            pixels[at] = static_cast<std::uint8_t>(c.r * 255);
            pixels[at + 1] = static_cast<std::uint8_t>(c.g * 255);
            pixels[at + 2] = static_cast<std::uint8_t>(c.b * 255);
            pixels[at + 3] = static_cast<std::uint8_t>(edge * 255);
        }
    }
    // Comes after the loop because the pixels were written behind the texture's back through the
    // reference.
    texture->MarkChanged();
    return ComponentExtensions::GetSprite(texture);
}

// One row of the table: name becomes the name of the button's object, label its text, and run its
// click action.
struct Example {
    const char* name;
    const char* label;
    engine::Color color;
    std::function<void()> run;
};

void ShowResult(const std::string& text) {
    // With no toast to be had, the message is dropped quietly.
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->TriggerToast(text, 2);
}

}  // namespace

void RegisterOverlayExamplesScene() {
    engine::SceneManager::RegisterScene("OverlayExamples", [](engine::Scene&) {
        SceneObject* canvas = SceneObject::Create("ExamplesCanvas");
        MakeCanvas(*canvas, 0);
        Stretch(&AddBox(canvas, "Background", Palette::Sky, 0)->GetSceneObject());
        engine::Text* title = AddLabel(canvas, "Title", "Dialogs and loaders", Metrics::TitleText, Palette::White);
        title->bold = true;
        Place(&title->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {1600, 140});
        // The back key asks before leaving, as on every screen with a view stack.
        HardwareInputManager::Instance();
        canvas->AddComponent<BackPressController>();

        // The table is local to the builder. AddListener is handed each action from it, and none
        // of them captures anything from this scope.
        const Example examples[] = {
            {"OkExample", "OK box", Palette::Grass,
             [] {
                 if (auto* box = UIPopupBox::Instance())
                     box->SetDataOk("Your picture is saved!", [] { ShowResult("OK pressed"); },
                                    EDialogBoxSizes::Medium_Landscape, false);
             }},
            {"YesNoExample", "Yes or no", Palette::Orange,
             [] {
                 if (auto* box = UIPopupBox::Instance())
                     box->SetDataYesNo("Would you like to clear the painting?", [] { ShowResult("Yes pressed"); },
                                       [] { ShowResult("No pressed"); }, EDialogBoxSizes::Medium_Landscape, false);
             }},
            {"PictureExample", "Picture", Palette::Grape,
             [] {
                 if (auto* box = UIPopupBox::Instance())
                     box->SetDataImageAnnouncement(RainbowPicture(), [] { ShowResult("Closed"); },
                                                   EDialogBoxSizes::Large_Landscape);
             }},
            {"ToastExample", "Toast", Palette::Coral, [] { ShowResult("Check Your Connection!"); }},
            {"LoaderExample", "Loader", Palette::DeepSky,
             [] {
                 UILoader* loader = UILoader::Instance();
                 if (loader == nullptr) return;
                 loader->StartLoader();
                 loader->SetText("Downloading pictures...");
                 // The delayed call is placed on the loader itself, not on this scene's canvas.
                 loader->Invoke("stop", 3, [loader] { loader->StopLoader(false); });
             }},
            // The back key on this screen's empty view stack asks whether to quit.
            {"BackExample", "Back key", Palette::Sun,
             [] {
                 // Stops after the first controller found, so one tap counts as one press of the
                 // back key.
                 for (auto* controller : engine::Engine::Current().FindObjectsByType<BackPressController>()) {
                     controller->OnPressBack();
                     break;
                 }
             }},
            {"SplashExample", "Start-up", Palette::Grass,
             [] {
                 UISplashLoader* splash = UISplashLoader::Instance();
                 if (splash == nullptr) return;
                 splash->StartLoader();
                 splash->SetText("Loading");
                 // The tween calls back over many frames, and the splash may be gone by then, so
                 // both callbacks go through a Ref.
                 engine::Ref<UISplashLoader> ref(splash);
                 // Linear easing makes the progress climb evenly, and rounding keeps it to whole
                 // numbers: 49.6 is shown as 50. The splash is stopped in OnComplete, after the
                 // count has run out.
                 engine::tween::Value(0, 100, 3, [ref](float v) {
                     if (ref) ref->SetLoadingProgress(std::round(v));
                 })
                     .SetEase(engine::tween::Ease::Linear)
                     .OnComplete([ref] {
                         if (ref) ref->StopLoader(true);
                     });
             }},
            {"WidgetsExample", "Widgets", Palette::Ink,
             [] {
                 // The scene is found by its name, so "WidgetGallery" has to be registered before
                 // this is tapped.
                 if (auto* loader = UISceneLoader_Coloring::Instance()) loader->LoadScene("WidgetGallery", true);
             }},
        };
        int index = 0;
        for (const Example& example : examples) {
            engine::Button* button = AddButton(canvas, example.name, example.label, example.color, {400, 160});
            // Index 0 lands at -660 and index 7 at 660 in the lower row. The eight examples fill
            // the grid: a ninth would get column 0 of the lower row again and cover the fifth.
            const float x = (static_cast<float>(index % 4) - 1.5f) * 440;
            const float y = index < 4 ? 120.0f : -120.0f;
            Centre(&button->GetSceneObject(), {x, y}, {400, 160});
            button->onClick.AddListener(example.run);
            ++index;
        }
    });
}

}  // namespace wobblo::scenes
