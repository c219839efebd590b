/*
 * Shows the data bindings at work on one screen: a slider copied into a text, two switches kept
 * equal, a button whose clicks are counted, and a slider copied on its own event. Build makes the
 * widgets and puts the binding components on one object, where each names its source and target as
 * a component plus a member name. Those names are plain text, so they must match what the
 * component declares, as StarJar does for its own two. The canvas stays inactive until the
 * endpoints and formats are set.
 */
#include <string>

#include "app/binding/EventBinding.hpp"
#include "app/binding/EventDrivenPropertyBinding.hpp"
#include "app/binding/PropertyBinding.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

namespace {

// Counts the stars a button hands out; a binding shows the count.
class StarJar : public engine::Component {
public:
    int Stars = 0;
    void AddStar() { ++Stars; }

    // Built once, on the first call, and shared by all jars. It starts from the members of
    // Component, so those stay bindable too. The names given here are the ones the endpoints in
    // Build use.
    static const engine::BindableType& BindableMembers() {
        static const engine::BindableType type = engine::DeclareMembers<StarJar>("StarJar", Component::BindableMembers())
                                                     .Field("Stars", &StarJar::Stars)
                                                     .Method("AddStar", &StarJar::AddStar);
        return type;
    }
    const engine::BindableType& GetBindableType() const override { return BindableMembers(); }
};

// Takes y as a distance down from the top edge and negates it, as the canvas counts upward: {100,
// 260} becomes an anchored position of {100, -260}, with the object's top left corner there.
engine::RectTransform* TopLeft(SceneObject* object, Vector2 position, Vector2 size) {
    return Place(object, {0, 1}, {0, 1}, {position.x, -position.y}, size, {0, 1});
}

engine::Text* AddCaption(SceneObject* canvas, const std::string& name, const std::string& text, float y) {
    engine::Text* caption = AddLabel(canvas, name, text, 44, Palette::Grape, engine::TextAnchor::MiddleLeft);
    TopLeft(&caption->GetSceneObject(), {100, y}, {1700, 60});
    return caption;
}

engine::Slider* AddSlider(SceneObject* parent, const std::string& name, Vector2 at, engine::Color fillColor) {
    SceneObject* bar = AddUiObject(parent, name);
    TopLeft(bar, at, {800, 70});
    Stretch(&AddBox(bar, "Track", Palette::White, 35)->GetSceneObject());
    SceneObject* fillArea = AddUiObject(bar, "FillArea");
    // Eight units on each side leave the fill 54 of the bar's 70 units in height, and its radius
    // of 27 makes the ends round.
    Stretch(fillArea, 8);
    engine::Image* fill = AddBox(fillArea, "Fill", fillColor, 27);
    Stretch(&fill->GetSceneObject());
    SceneObject* handleArea = AddUiObject(bar, "HandleArea");
    Stretch(handleArea);
    engine::Image* handle = AddDisc(handleArea, "Handle", Palette::DeepSky, 100);
    // The slider stretches the handle over the bar's height; 30 more makes it a round 100.
    handle->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {100, 30};
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetSceneObject().GetComponent<engine::RectTransform>();
    slider->targetGraphic = handle;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    return slider;
}

engine::Toggle* AddSwitch(SceneObject* parent, const std::string& name, const std::string& label, Vector2 at) {
    engine::Image* face = AddBox(parent, name, Palette::White, Metrics::ButtonRadius);
    TopLeft(&face->GetSceneObject(), at, {420, 120});
    engine::Image* check = AddDisc(&face->GetSceneObject(), "Checkmark", Palette::Grass, 80);
    Place(&check->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {70, 0}, {80, 80});
    // The disc and the label let taps through to the face, whose object carries the toggle.
    check->raycastTarget = false;
    engine::Text* text = AddLabel(&face->GetSceneObject(), "Label", label, 52, Palette::Ink, engine::TextAnchor::MiddleLeft);
    // Stretched with 160 less width and moved 70 right: on the face of 420 the label runs from 150
    // to 410, clear of the disc, which spans 30 to 110.
    Place(&text->GetSceneObject(), {0, 0}, {1, 1}, {70, 0}, {-160, 0});
    text->raycastTarget = false;
    auto* toggle = face->GetSceneObject().AddComponent<engine::Toggle>();
    toggle->targetGraphic = face;
    toggle->graphic = check;
    return toggle;
}

engine::Text* AddValueText(SceneObject* parent, const std::string& name, Vector2 at) {
    engine::Text* text = AddLabel(parent, name, "", 60, Palette::Ink, engine::TextAnchor::MiddleLeft);
    text->bold = true;
    TopLeft(&text->GetSceneObject(), at, {600, 90});
    return text;
}

void Build() {
    SceneObject* canvas = SceneObject::Create("BindingCanvas");
    // Built switched off: the bindings meet their configuration when the screen comes alive.
    canvas->SetActive(false);
    MakeCanvas(*canvas, 0);
    Stretch(&AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject());
    engine::Text* title = AddLabel(canvas, "Title", "Bindings", Metrics::TitleText, Palette::Ink, engine::TextAnchor::MiddleLeft);
    title->bold = true;
    TopLeft(&title->GetSceneObject(), {100, 30}, {1000, 130});

    SceneObject* bindings = AddUiObject(canvas, "Bindings");

    // A slider's value shown in a text through a format string.
    AddCaption(canvas, "VolumeCaption", "Slide: the text follows", 180);
    engine::Slider* volume = AddSlider(canvas, "VolumeSlider", {100, 260}, Palette::Sky);
    // Set without raising the slider's change event; the text gets the value through the binding,
    // as "Volume 5".
    volume->SetValueWithoutNotify(5);
    // The text is 90 high from 250 and the slider 70 high from 260, so both are centred on 295.
    engine::Text* volumeText = AddValueText(canvas, "VolumeText", {980, 250});
    auto* volumeBinding = bindings->AddComponent<PropertyBinding>();
    volumeBinding->DataSource = {volume, "value"};
    volumeBinding->DataTarget = {volumeText, "text"};
    volumeBinding->FormatString = "Volume {0:F0}";

    // Two switches that always agree, whichever is tapped.
    AddCaption(canvas, "SwitchCaption", "Tap one: both switch", 390);
    engine::Toggle* sun = AddSwitch(canvas, "SunToggle", "Sun", {100, 470});
    engine::Toggle* hat = AddSwitch(canvas, "HatToggle", "Sun hat", {580, 470});
    auto* switches = bindings->AddComponent<PropertyBinding>();
    switches->DataSource = {sun, "isOn"};
    switches->DataTarget = {hat, "isOn"};
    // Copies both ways, so neither switch is the master; without it a tap on the hat would not
    // reach the sun.
    switches->TwoWay = true;

    // A button's click runs a method; the count it keeps is shown.
    AddCaption(canvas, "StarCaption", "Tap for a star", 640);
    engine::Button* starButton = AddButton(canvas, "StarButton", "Add a star", Palette::Orange, {420, 120});
    TopLeft(&starButton->GetSceneObject(), {100, 720}, {420, 120});
    auto* jar = bindings->AddComponent<StarJar>();
    engine::Text* starText = AddValueText(canvas, "StarText", {580, 735});
    // The click changes only the jar; the second binding then carries the number to the text, so
    // the button needs to know nothing of the display.
    auto* click = bindings->AddComponent<EventBinding>();
    click->DataSource = {starButton, "onClick"};
    click->DataTarget = {jar, "AddStar"};
    auto* count = bindings->AddComponent<PropertyBinding>();
    count->DataSource = {jar, "Stars"};
    count->DataTarget = {starText, "text"};
    count->FormatString = "Stars: {0}";

    // Copied only when the slider says it moved, not by watching it.
    AddCaption(canvas, "BrushCaption", "Slide: copied when the slider tells", 880);
    engine::Slider* brush = AddSlider(canvas, "BrushSlider", {100, 960}, Palette::Coral);
    brush->SetValueWithoutNotify(3);
    engine::Text* brushText = AddValueText(canvas, "BrushText", {980, 950});
    auto* brushBinding = bindings->AddComponent<EventDrivenPropertyBinding>();
    brushBinding->DataSource = {brush, "value"};
    brushBinding->DataTarget = {brushText, "text"};
    // Must be the name of an event on the source component; here it is the one the slider raises
    // when its value changes.
    brushBinding->SourceEventName = "onValueChanged";
    brushBinding->FormatString = "Brush {0:F0}";

    canvas->SetActive(true);
}

}  // namespace

void RegisterBindingExamplesScene() { engine::SceneManager::RegisterScene("BindingExamples", [](engine::Scene&) { Build(); }); }

}  // namespace wobblo::scenes
