// The parental gate: a full screen of calm sky blue that a child cannot tap through. The number
// words stand large at the top, the keypad below is nine big round-cornered digit buttons a grown-up
// hits without looking twice; the timer lock is one huge button over a long, thick bar.
#include "app/audio/AudioController.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/templates/SceneAudio.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

constexpr engine::Color kKeyColors[] = {Palette::Coral, Palette::Orange, Palette::Grass,
                                         Palette::DeepSky, Palette::Grape, Palette::Ocean};

SceneObject* AddNumberLock(SceneObject* card, ParentalLockSystem* gate) {
    SceneObject* lock = AddUiObject(card, "NumberLock");
    Stretch(lock);
    engine::Text* ask = AddLabel(lock, "Ask", Tagged("GateAsk"), 52, Palette::Ink);
    Place(&ask->GetSceneObject(), {0, 1}, {1, 1}, {0, -40}, {-300, 80}, {0.5f, 1});
    engine::Text* display = AddLabel(lock, "NumberDisplay", "", 104, ParentalLockSystem::QuestionColor);
    display->bold = true;
    Place(&display->GetSceneObject(), {0, 1}, {1, 1}, {0, -130}, {-160, 150}, {0.5f, 1});
    gate->NumberDisplay = display;

    SceneObject* pad = AddUiObject(lock, "Keypad");
    // Digits stand as on every keypad, 1 2 3 from the left, in a right-to-left language too.
    Place(pad, {0.5f, 0}, {0.5f, 0}, {0, 40}, {3 * 230 + 2 * 30, 3 * 170 + 2 * 26}, {0.5f, 0})->keepsSides = true;
    auto* grid = pad->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {230, 170};
    grid->spacing = {30, 26};
    for (int digit = 1; digit <= 9; ++digit) {
        engine::Button* key = AddButton(pad, "Digit" + std::to_string(digit), std::to_string(digit),
                                        kKeyColors[(digit - 1) % std::size(kKeyColors)], {230, 170});
        if (auto* label = key->GetSceneObject().GetComponentInChildren<engine::Text>()) label->fontSize = 96;
        gate->DigitButtons.emplace_back(key);
    }
    return lock;
}

SceneObject* AddTimerLock(SceneObject* card, ParentalLockSystem* gate) {
    SceneObject* lock = AddUiObject(card, "TimerLock");
    Stretch(lock);
    engine::Text* required = AddLabel(lock, "RequiredText", "", 72, Palette::Grape);
    required->bold = true;
    Place(&required->GetSceneObject(), {0, 1}, {1, 1}, {0, -70}, {-200, 140}, {0.5f, 1});
    gate->RequiredText = required;

    engine::Button* hold = AddButton(lock, "HoldingButton", Tagged("HoldMe"), Palette::Coral, {520, 260});
    Place(&hold->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {520, 260});
    hold->GetSceneObject().AddComponent<engine::EventTrigger>();
    gate->HoldingButton = hold;

    // The seconds held, in a bubble beside the button; the gate shows it while the button is down.
    engine::Image* bubble = AddBox(lock, "HoldingBubble", Palette::Sun, 40);
    Place(&bubble->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 30}, {220, 120});
    engine::Text* held = AddLabel(&bubble->GetSceneObject(), "HoldingText", "0", 64, Palette::Ink);
    held->bold = true;
    Stretch(&held->GetSceneObject(), 8);
    gate->HoldingText = held;

    SceneObject* bar = AddUiObject(lock, "ProgresSlider");
    Place(bar, {0.5f, 0}, {0.5f, 0}, {0, 120}, {1100, 70}, {0.5f, 0});
    Stretch(&AddBox(bar, "Track", Palette::White, 35)->GetSceneObject());
    SceneObject* fillArea = AddUiObject(bar, "FillArea");
    Stretch(fillArea, 8);
    engine::Image* fill = AddBox(fillArea, "Fill", Palette::Grass, 27);
    Stretch(&fill->GetSceneObject());
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 1;
    // Only holding fills the bar: a child dragging it must not open the gate.
    slider->interactable = false;
    slider->fillRect = fill->GetSceneObject().GetComponent<engine::RectTransform>();
    gate->ProgresSlider = slider;
    return lock;
}

}  // namespace

void RegisterFeedbackTemplates();

void RegisterParentTemplates() {
    RegisterFeedbackTemplates();
    engine::Resources::Register("ParentalLock/ParentalLock", engine::Template("ParentalLock", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        root.SetActive(false);
        Stretch(&AddBox(&root, "Backdrop", Palette::Sky, 0)->GetSceneObject());
        SceneObject* card = AddUiObject(&root, "Card");
        Centre(card, {0, -30}, {1500, 960});
        Stretch(&AddShadow(card, "Shadow", Metrics::BoxRadius, 36)->GetSceneObject(), -36);
        Stretch(&AddBox(card, "Face", Palette::Cream, Metrics::BoxRadius)->GetSceneObject());

        auto* gate = root.AddComponent<ParentalLockSystem>();
        gate->isActiveOnStart = false;
        gate->NumberLock = AddNumberLock(card, gate);
        gate->TimerLock = AddTimerLock(card, gate);
        engine::Button* back = AddBackButton(&root);
        Place(&back->GetSceneObject(), {0, 1}, {0, 1}, {40, -40}, {150, 150}, {0, 1});
        gate->BackButtons.emplace_back(back);

        // The gate's own voice, so it speaks over any screen it opens on. It carries every common
        // tag: a screen that plays by tag through the first controller it finds may find this one.
        SceneObject* voice = AddUiObject(&root, "GateAudio");
        voice->SetActive(false);
        auto* controller = voice->AddComponent<AudioController>();
        controller->AudioFiles = CommonSounds();
        voice->SetActive(true);
        gate->aud = controller;
        root.SetActive(true);
    }));
}

}  // namespace wobblo::scenes
