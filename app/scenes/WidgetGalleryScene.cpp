/*
 * Builds a scene that shows the interface widgets side by side: text sizes, buttons, toggles, a
 * slider, a text field and a long scrolling list. Most handlers just write to a label next to
 * their widget, so each control can be seen to work without other parts of the app. The scene
 * builder makes the canvas and background first, then the controls on the left and the list on the
 * right, and last a button that leads on to the "OverlayExamples" scene. Handlers hold labels by
 * engine::Ref and test them, as a label may be gone when an event arrives.
 */
#include <string>

#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

namespace {

// Positions in this scene are from the top-left corner of the reference canvas.
engine::RectTransform* TopLeft(SceneObject* object, Vector2 position, Vector2 size) {
    // Canvas y grows upwards while these positions count downwards, so y changes sign: {80, 460}
    // is placed at {80, -460} from the top left anchor. The pivot is the top left corner too, so
    // the position is that of the object's corner, not its centre.
    return Place(object, {0, 1}, {0, 1}, {position.x, -position.y}, size, {0, 1});
}

// Builds a row of 300 by 90 with a tick box and a word. The toggle sits on the row rather than on
// the box, so a touch on either child reaches it.
engine::Toggle* AddToggle(SceneObject* parent, const std::string& name, const std::string& label, Vector2 at,
                          engine::ToggleGroup* group) {
    SceneObject* row = AddUiObject(parent, name);
    TopLeft(row, at, {300, 90});
    engine::Image* box = AddBox(row, "Box", Palette::White, 22);
    // Anchored to the middle of the left edge; a centre at 45 makes the 90 wide box start exactly
    // at the row's edge.
    Place(&box->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {45, 0}, {90, 90});
    engine::Image* check = AddDisc(&box->GetSceneObject(), "Checkmark", Palette::Grass, 56);
    check->raycastTarget = false;
    engine::Text* text = AddLabel(row, "Label", label, 48, Palette::Ink, engine::TextAnchor::MiddleLeft);
    // The label is 120 narrower than the row and shifted 60 right, so in a row of 300 it runs from
    // 120 to 300 and starts 30 after the box.
    Place(&text->GetSceneObject(), {0, 0}, {1, 1}, {60, 0}, {-120, 0});
    // The word is part of the target: small fingers rarely hit the box itself.
    text->raycastTarget = true;
    auto* toggle = row->AddComponent<engine::Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;
    // Without a group the toggle switches on its own, as the sound toggle below does.
    if (group != nullptr) toggle->SetGroup(group);
    return toggle;
}

void BuildControls(SceneObject* canvas) {
    engine::Text* status = AddLabel(canvas, "Status", "Tap a button!", 48, Palette::Grape, engine::TextAnchor::MiddleLeft);
    TopLeft(&status->GetSceneObject(), {80, 460}, {800, 70});

    const std::pair<const char*, engine::Color> buttons[] = {
        {"Red", Palette::Coral}, {"Yellow", Palette::Orange}, {"Green", Palette::Grass}};
    // The buttons start at 80, 360 and 640: each is 250 wide, and steps of 280 leave 30 between
    // them.
    float x = 80;
    for (auto [name, color] : buttons) {
        engine::Button* button = AddButton(canvas, std::string(name) + "Button", name, color, {250, 120});
        TopLeft(&button->GetSceneObject(), {x, 320}, {250, 120});
        engine::Ref<engine::Text> label(status);
        // Made anew in each pass and copied into the handler, so each button keeps its own word
        // after the loop has ended.
        std::string tapped = std::string("You tapped ") + name + "!";
        button->onClick.AddListener([label, tapped] {
            if (label) label->SetText(tapped);
        });
        x += 280;
    }

    SceneObject* pets = AddUiObject(canvas, "Pets");
    // Three rows of 300, at 0, 300 and 600, fill the 900 exactly.
    TopLeft(pets, {80, 560}, {900, 100});
    auto* group = pets->AddComponent<engine::ToggleGroup>();
    // The toggle has already joined the group when it is switched on, so the group can treat the
    // cat as the current choice.
    AddToggle(pets, "CatToggle", "Cat", {0, 0}, group)->SetIsOn(true);
    AddToggle(pets, "DogToggle", "Dog", {300, 0}, group);
    AddToggle(pets, "FishToggle", "Fish", {600, 0}, group);
    AddToggle(canvas, "SoundToggle", "Sound", {80, 680}, nullptr)->SetIsOn(true);

    SceneObject* bar = AddUiObject(canvas, "VolumeSlider");
    TopLeft(bar, {80, 820}, {700, 60});
    Stretch(&AddBox(bar, "Track", Palette::White, 30)->GetSceneObject());
    SceneObject* fillArea = AddUiObject(bar, "FillArea");
    Stretch(fillArea, 6);
    // The inset of 6 on both sides leaves 60 - 12 = 48 of the bar's height, and a corner radius of
    // 24 gives the fill fully round ends. The track does the same with 30 on 60.
    engine::Image* fill = AddBox(fillArea, "Fill", Palette::Sky, 24);
    Stretch(&fill->GetSceneObject());
    SceneObject* handleArea = AddUiObject(bar, "HandleArea");
    Stretch(handleArea);
    engine::Image* handle = AddDisc(handleArea, "Handle", Palette::DeepSky, 84);
    // The slider stretches the handle over the bar's height; 24 more makes it a round 84.
    handle->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {84, 24};
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->targetGraphic = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    // The value moves in whole steps from 0 to 10, so the cast to int in the handler drops
    // nothing.
    slider->wholeNumbers = true;
    engine::Text* value = AddLabel(canvas, "SliderValue", "Volume 5", 48, Palette::Ink, engine::TextAnchor::MiddleLeft);
    TopLeft(&value->GetSceneObject(), {820, 815}, {300, 70});
    engine::Ref<engine::Text> valueRef(value);
    slider->onValueChanged.AddListener([valueRef](float v) {
        if (valueRef) valueRef->SetText("Volume " + std::to_string(static_cast<int>(v)));
    });
    // Sets the start value without calling the handler. The label was created with "Volume 5" for
    // this reason; the two numbers have to be changed together.
    slider->SetValueWithoutNotify(5);

    engine::Image* field = AddBox(canvas, "NameField", Palette::White, 30);
    TopLeft(&field->GetSceneObject(), {80, 920}, {700, 110});
    engine::Text* typed = AddLabel(&field->GetSceneObject(), "Text", "", 52, Palette::Ink, engine::TextAnchor::MiddleLeft);
    Stretch(&typed->GetSceneObject(), 28);
    engine::Text* hint = AddLabel(&field->GetSceneObject(), "Placeholder", "Type your name", 52,
                                  engine::Color(0.23f, 0.18f, 0.3f, 0.4f), engine::TextAnchor::MiddleLeft);
    hint->italic = true;
    Stretch(&hint->GetSceneObject(), 28);
    auto* input = field->GetSceneObject().AddComponent<engine::InputField>();
    input->textComponent = typed;
    input->placeholder = hint;
    input->characterLimit = 24;
    engine::Text* greeting = AddLabel(canvas, "Greeting", "", 48, Palette::Grape, engine::TextAnchor::MiddleLeft);
    TopLeft(&greeting->GetSceneObject(), {820, 940}, {300, 70});
    engine::Ref<engine::Text> greetingRef(greeting);
    // Runs when editing ends, not at each letter. "Cat" gives "Hi Cat!", and an empty field clears
    // the greeting.
    input->onEndEdit.AddListener([greetingRef](std::string name) {
        if (greetingRef) greetingRef->SetText(name.empty() ? "" : "Hi " + name + "!");
    });
}

// Builds a fixed window that clips its children and a column of 300 rows that slides behind it.
void BuildList(SceneObject* canvas) {
    engine::Image* view = AddBox(canvas, "RowList", Palette::White, Metrics::BoxRadius);
    // Measured from the top right corner of the canvas: 80 in from the right and 150 down.
    Place(&view->GetSceneObject(), {1, 1}, {1, 1}, {-80, -150}, {760, 700}, {1, 1});
    view->GetSceneObject().AddComponent<engine::RectMask2D>();
    SceneObject* content = AddUiObject(&view->GetSceneObject(), "Content");
    // Spans the window's width and hangs from its top edge. With the pivot at the top, the column
    // grows downwards and the first row stays in place.
    auto* contentRect = Place(content, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 12;
    column->padding = {20, 20, 20, 20};
    column->childControlWidth = true;
    column->childForceExpandHeight = false;
    // Gives the column the height its rows ask for, which the scroll area needs to know how far it
    // can move. At 96 a row that is 300 * 96 + 299 * 12 + 40 = 32428, against a window of 700.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    constexpr engine::Color stripes[] = {Palette::Sun, Palette::Sky, Palette::Grass, Palette::Coral, Palette::Grape};
    // Counting starts at 1, so the first row takes the second stripe, Sky, and rows 5, 10 and so
    // on take the first, Sun.
    for (int i = 1; i <= 300; ++i) {
        engine::Image* row = AddBox(content, "Row" + std::to_string(i), stripes[i % 5], 26);
        // The column sets the width, so the 0 has no effect; 96 is the height of the row.
        row->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {0, 96};
        engine::Text* text = AddLabel(&row->GetSceneObject(), "Label", "Row " + std::to_string(i), 48, Palette::Ink,
                                      engine::TextAnchor::MiddleLeft);
        Stretch(&text->GetSceneObject(), 30);
    }
    auto* scroll = view->GetSceneObject().AddComponent<engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;
}

}  // namespace

// Only registers the builder. The widgets are made when the "WidgetGallery" scene is loaded.
void RegisterWidgetGalleryScene() {
    engine::SceneManager::RegisterScene("WidgetGallery", [](engine::Scene&) {
        SceneObject* canvas = SceneObject::Create("GalleryCanvas");
        MakeCanvas(*canvas, 0);
        Stretch(&AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject());

        engine::Text* title = AddLabel(canvas, "Title", "Widget gallery", Metrics::TitleText, Palette::Ink,
                                       engine::TextAnchor::MiddleLeft);
        title->bold = true;
        TopLeft(&title->GetSceneObject(), {80, 40}, {1000, 130});
        const std::pair<int, const char*> sizes[] = {{36, "Small words"}, {56, "Big words"}, {80, "Huge"}};
        float x = 80;
        for (auto [size, text] : sizes) {
            // The size becomes part of the object's name: "Size36", "Size56" and "Size80".
            engine::Text* sample = AddLabel(canvas, "Size" + std::to_string(size), text, size, Palette::DeepSky,
                                            engine::TextAnchor::MiddleLeft);
            TopLeft(&sample->GetSceneObject(), {x, 180}, {380, 110});
            x += 340;
        }

        BuildControls(canvas);
        BuildList(canvas);

        engine::Button* next = AddButton(canvas, "OverlaysButton", "Dialogs", Palette::Grape, {360, 120});
        Place(&next->GetSceneObject(), {1, 0}, {1, 0}, {-80, 60}, {360, 120}, {1, 0});
        // The loader is looked up at the press, and without one the press does nothing.
        next->onClick.AddListener([] {
            if (UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance()) loader->LoadScene("OverlayExamples", true);
        });
    });
}

}  // namespace wobblo::scenes
