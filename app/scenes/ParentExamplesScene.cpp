/*
 * Registers two scenes for the parts meant for parents: one with the locks and the rating prompt,
 * one with the feedback form and the state of the mail account. Both hand a title and a list of
 * examples to BuildExamples, which lays out the screen and its buttons. Results come back as
 * toasts through Say, so a tap on a lock shows which of its two callbacks was run.
 */
#include <functional>
#include <string>

#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/MonoMailSystem.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/parent/UIRatingProcessController.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// A list entry for BuildExamples, which copies run into the button's listener; the list itself
// need not outlive the call.
struct Example {
    const char* name;
    const char* label;
    engine::Color color;
    std::function<void()> run;
};

void Say(const std::string& text) {
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->TriggerToast(text, 2);
}

// A sky-blue screen with a title and a row of big example buttons.
void BuildExamples(const char* title, const std::vector<Example>& examples) {
    SceneObject* canvas = SceneObject::Create("ExamplesCanvas");
    MakeCanvas(*canvas, 0);
    Stretch(&AddBox(canvas, "Background", Palette::Sky, 0)->GetSceneObject());
    engine::Text* heading = AddLabel(canvas, "Title", title, Metrics::TitleText, Palette::White);
    heading->bold = true;
    Place(&heading->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {1600, 140});
    // The input manager and the controller are set up here so that the back key works in both
    // scenes.
    HardwareInputManager::Instance();
    canvas->AddComponent<BackPressController>();
    const float width = 440;
    // Centres the row whatever its length: three examples start at -440, two at -220, one at 0.
    // The size is cast to float before 1 is taken off, because an unsigned 0 would wrap round to a
    // huge number. An empty list gives a screen with just the title.
    float x = -(static_cast<float>(examples.size()) - 1) * width / 2;
    for (const Example& example : examples) {
        engine::Button* button = AddButton(canvas, example.name, example.label, example.color, {400, 160});
        Centre(&button->GetSceneObject(), {x, 0}, {400, 160});
        button->onClick.AddListener(example.run);
        x += width;
    }
}

void OpenLock(LockTypes type) {
    // The first callback runs when the lock is passed, the second when the visitor goes back. The
    // type picks which lock is shown.
    if (ParentalLockSystem* gate = ParentalLockSystem::Instance()) {
        gate->TriggerLock([] { Say("The gate is open"); }, [] { Say("Back: the gate stays shut"); }, type);
    }
}

}  // namespace

void RegisterParentExamplesScenes() {
    engine::SceneManager::RegisterScene("ParentalGateExamples", [](engine::Scene&) {
        BuildExamples("The parental gate", {{"NumberLockExample", "Number lock", Palette::Grape, [] { OpenLock(LockTypes::Number); }},
                                            {"TimerLockExample", "Hold lock", Palette::Coral, [] { OpenLock(LockTypes::Timer); }},
                                            {"RatingExample", "Rating prompt", Palette::Grass, [] {
                                                 // Each tap makes a new object for the prompt, unlike
                                                 // the lock and the form, which are reached through
                                                 // Instance().
                                                 SceneObject::Create("RatingPrompt")->AddComponent<UIRatingProcessController>()->ShowPanel();
                                             }}});
    });
    // The mail goes to the account of the settings ("mail.host" and the rest, for example a local
    // test server); without them the report is written to the log.
    engine::SceneManager::RegisterScene("FeedbackExamples", [](engine::Scene&) {
        BuildExamples("The feedback form", {{"FeedbackExample", "Open the form", Palette::Grass, [] {
                                                 if (FeedbackSystem* form = FeedbackSystem::Instance()) form->Initialize();
                                             }},
                                            {"MailStateExample", "Mail set up?", Palette::Orange, [] {
                                                 // Asked at the moment of the tap, not when the scene
                                                 // is built. The address is read only when an account
                                                 // is set up.
                                                 Say(MonoMailSystem::IsConfigured() ? "Mail goes to " + MonoMailSystem::SupportAddress()
                                                                                    : "No mail account: reports go to the log");
                                             }}});
    });
}

}  // namespace wobblo::scenes
