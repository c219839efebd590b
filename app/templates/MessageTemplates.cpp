/*
 * Registers the two templates that carry messages: a dialog that waits for an answer and a toast
 * that only informs. Both build their visuals first and then add a component to the root that
 * holds the parts it has to change. In the dialog, control also flows back, as each button's click
 * calls the matching method on that component.
 */
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

// A dimmed backdrop that takes every tap, a white rounded box with a soft shadow, the message in
// big friendly letters, and pill buttons along the bottom.
void RegisterPopUpBoxTemplate() {
    engine::Resources::Register("PopUpBox", engine::Template("PopUpBox", [](SceneObject& root) {
        MakeCanvas(root, 1001);
        Stretch(&AddBox(&root, "Backdrop", Palette::Dim, 0)->GetSceneObject());

        SceneObject* box = AddUiObject(&root, "Box");
        auto* boxRect = Centre(box, {0, 0}, {1270, 980});
        // The negative margin makes the shadow 36 larger than the box on every side. It is added
        // before the face so that it lies behind it.
        Stretch(&AddShadow(box, "Shadow", Metrics::BoxRadius, 36)->GetSceneObject(), -36);
        Stretch(&AddBox(box, "Face", Palette::Cream, Metrics::BoxRadius)->GetSceneObject());
        engine::Image* band = AddBox(box, "Band", Palette::Sun, 18);
        Place(&band->GetSceneObject(), {0, 1}, {1, 1}, {0, -28}, {-200, 36}, {0.5f, 1});

        engine::Text* description = AddLabel(box, "Description", "", Metrics::BodyText, Palette::Ink);
        // Leaves 80 above and 260 below: the band ends 64 from the top, and the lower space is for
        // the buttons.
        Place(&description->GetSceneObject(), {0, 0}, {1, 1}, {0, 90}, {-160, -340});

        SceneObject* picture = AddUiObject(box, "ImageAnnouncement");
        auto* image = picture->AddComponent<engine::Image>();
        image->preserveAspect = true;
        // Covers the box to within 60 of each edge, over the description but under the buttons,
        // which are added later. The picture keeps its proportions inside that area.
        Place(picture, {0, 0}, {1, 1}, {0, 0}, {-120, -120});

        auto bottomButton = [box](const char* name, const std::string& label, engine::Color color, float x) {
            engine::Button* button = AddButton(box, name, label, color, {340, 140});
            Place(&button->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {x, 130}, {340, 140});
            return button;
        };
        // OK shares its space with the pair below: it spans -170 to 170, Yes -390 to -50 and No 50
        // to 390. Showing OK together with Yes or No would make them overlap.
        engine::Button* ok = bottomButton("OKButton", Tagged("OK"), Palette::Grass, 0);
        engine::Button* yes = bottomButton("YesButton", Tagged("Yes"), Palette::Grass, -220);
        engine::Button* no = bottomButton("NoButton", Tagged("No"), Palette::Coral, 220);

        engine::Button* close = AddButton(box, "CloseButton", "X", Palette::Coral, {120, 120});
        // The pivot is the button's centre, set 20 in from the box's corner, so the 120 wide
        // button sticks out 40 past both edges.
        Place(&close->GetSceneObject(), {1, 1}, {1, 1}, {-20, -20}, {120, 120}, {0.5f, 0.5f});

        auto* dialog = root.AddComponent<UIPopupBox>();
        dialog->isActiveOnStart = false;
        // The dialog gets the buttons' objects and not the Button components, so it can switch
        // each one on or off as a whole.
        dialog->OKButton = &ok->GetSceneObject();
        dialog->YesButton = &yes->GetSceneObject();
        dialog->NoButton = &no->GetSceneObject();
        dialog->CloseButton = &close->GetSceneObject();
        dialog->ImageAnnouncement = image;
        dialog->Description = description;
        dialog->ContainerPanel = boxRect;
        // The listeners hold a plain pointer to the dialog. The buttons sit under the same root as
        // the dialog, so they belong to one hierarchy and must not be moved out to outlive it.
        ok->onClick.AddListener([dialog] { dialog->OnOk(); });
        yes->onClick.AddListener([dialog] { dialog->OnYes(); });
        no->onClick.AddListener([dialog] { dialog->OnNo(); });
        close->onClick.AddListener([dialog] { dialog->OnClose(); });
    }));
}

// A dark pill near the bottom of the screen that never takes a tap; along the top while a dialog is up.
void RegisterToastTemplate() {
    engine::Resources::Register("Toast", engine::Template("Toast", [](SceneObject& root) {
        MakeCanvas(root, 1005);
        engine::Image* pill = AddBox(&root, "Pill", engine::Color(0.23f, 0.18f, 0.3f, 0.92f), 60);
        pill->raycastTarget = false;
        Place(&pill->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {0, 150}, {1200, 120});
        engine::Text* text = AddLabel(&pill->GetSceneObject(), "ToastText", "", 48, Palette::White);
        // The margin leaves 1152 by 72 for the text, room for one line at size 48.
        Stretch(&text->GetSceneObject(), 24);

        auto* toast = root.AddComponent<UIToastNotification>();
        toast->isActiveOnStart = false;
        toast->_ToastText = text;
        toast->pill = pill->GetSceneObject().GetComponent<engine::RectTransform>();
        // Two resting places, each an anchor, an offset and a size: 90 up from the bottom centre,
        // or 12 down from the top centre and slightly lower in height. The toast holds the pill's
        // RectTransform so that it can apply either one.
        toast->usual = {{0.5f, 0}, {0, 90}, {1200, 120}};
        toast->whileDialog = {{0.5f, 1}, {0, -12}, {1200, 110}};
    }));
}

}  // namespace wobblo::scenes
