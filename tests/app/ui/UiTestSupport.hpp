#pragma once

#include "app/Registration.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/platform/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

// A headless engine on the virtual clock with the app's templates and a landscape full-HD screen.
class AppUiTest : public EngineTest {
protected:
    AppUiTest() {
        engine::Screen::Set(1920, 1080, 96);
        wobblo::RegisterTemplates();
    }

    // A panel under a canvas root; panels of one root share its view stack.
    wobblo::UIPanel* MakePanel(const std::string& name, engine::SceneObject*& root, bool activeOnStart = false) {
        if (root == nullptr) {
            root = engine::SceneObject::Create("Screen");
            wobblo::scenes::MakeCanvas(*root, 0);
        }
        engine::SceneObject* object = wobblo::scenes::AddUiObject(root, name);
        wobblo::scenes::Stretch(object);
        object->SetActive(false);
        auto* panel = object->AddComponent<wobblo::UIPanel>();
        panel->isActiveOnStart = activeOnStart;
        object->SetActive(true);
        return panel;
    }

    // Shown: input on and fully opaque.
    static bool Shown(wobblo::UIPanel* panel) { return panel->IsPanelActive && panel->GetCanvasGroup()->alpha == 1; }
    static bool Hidden(wobblo::UIPanel* panel) { return !panel->IsPanelActive && panel->GetCanvasGroup()->alpha == 0; }

    // Long enough for any fade of the default 0.2 s to finish.
    void Settle() { engine.RunForSeconds(0.4); }
};

}  // namespace testsupport
