/*
 * Builds the waiting screens and registers each under a "Loaders/" key, so they can be looked up
 * by name. The helpers in the unnamed namespace add the shared pieces (spinner, colour row,
 * progress ring, text, card) and hand back the component or object that the loader must hold. Each
 * template lays out its canvas and pieces first and adds its loader component to the root last,
 * pointing the loader's fields at what was just built. A piece that is renamed or moved keeps
 * working, because the wiring goes by pointer and not by name.
 */
#include <cmath>
#include <numbers>

#include "app/localization/LocalizedText.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "engine/core/Template.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// AddColorRow reads entries 0 to 4 by index with no length check, so the array must keep at least
// five colours.
constexpr engine::Color kRainbow[] = {Palette::Coral, Palette::Orange, Palette::Sun, Palette::Grass, Palette::Sky};

// Eight dots around a ring, fading from full to faint, so that turning the ring by 45 degrees
// a step reads as a chase.
engine::Image* AddSpinner(SceneObject* parent, float diameter, engine::Color color) {
    SceneObject* ring = AddUiObject(parent, "Loader");
    Centre(ring, {0, 0}, {diameter, diameter});
    auto* image = ring->AddComponent<engine::Image>();
    // The ring's own image draws nothing. It gives the loader an Image to hold, on the object
    // whose turning carries all the dots.
    image->color = engine::Color::Clear();
    image->raycastTarget = false;
    const float dot = diameter * 0.22f;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise: dot 0 is at 90 degrees, dot 2 at 0 (right), dot 4
        // at -90 (bottom).
        const double angle = std::numbers::pi / 2 - i * std::numbers::pi / 4;
        engine::Color c = color;
        // Alpha runs from 1.0 for dot 0 to 0.23 for dot 7. A ninth dot would still show at 0.12,
        // but a step much above 0.14 would take the last dot below zero.
        c.a = 1.0f - static_cast<float>(i) * 0.11f;
        engine::Image* d = AddDisc(ring, "Dot" + std::to_string(i), c, dot);
        d->raycastTarget = false;
        d->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {
            // The dots' centres sit half a dot inside the edge, so the ring stays within its
            // diameter. At 180 a dot is 39.6 wide and its centre lies 70.2 out, which puts its far
            // edge at exactly 90.
            static_cast<float>(std::cos(angle)) * (diameter - dot) / 2,
            static_cast<float>(std::sin(angle)) * (diameter - dot) / 2};
    }
    return image;
}

// A row of five rainbow dots for the coloured loaders to pulse.
std::vector<engine::Ref<engine::Image>> AddColorRow(SceneObject* parent, float y) {
    std::vector<engine::Ref<engine::Image>> images;
    SceneObject* row = AddUiObject(parent, "ColorImages");
    Centre(row, {0, y}, {600, 120});
    for (int i = 0; i < 5; ++i) {
        engine::Image* d = AddDisc(row, "Color" + std::to_string(i), kRainbow[i], 80);
        d->raycastTarget = false;
        // Centres the row on its middle dot: x runs -240, -120, 0, 120, 240. With dots 80 wide the
        // gaps are 40 and the ends reach 280, inside the row's half width of 300.
        d->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {static_cast<float>(i - 2) * 120, 0};
        images.emplace_back(d);
    }
    return images;
}

// A download's ring, drawn as a catalogue tile's: a faint track that the sun-coloured ring fills
// around the download arrow. Hidden until a download reports how far it has come.
SceneObject* AddProgressRing(SceneObject* parent, float diameter, engine::Image*& fill) {
    const float width = diameter * 0.14f;
    engine::Color faint = Palette::Grape;
    faint.a = 0.2f;
    engine::Image* track = AddDisc(parent, "Progress", faint, diameter);
    // Replaces the disc with a hollow ring whose band is 14 percent of the diameter, 25.2 at 180.
    // The band is white so that the image's own colour decides the tint.
    track->sprite = engine::Shapes::Circle(diameter, width, engine::Color::White(), engine::Color(1, 1, 1, 0));
    track->raycastTarget = false;
    // The fill is a child of the track, as is the icon below, so switching the track on or off
    // shows or hides the whole ring. The caller gets the fill through the reference parameter, to
    // set its fillAmount between 0 and 1.
    fill = AddDisc(&track->GetSceneObject(), "Fill", Palette::Sun, diameter);
    fill->sprite = engine::Shapes::Circle(diameter, width, engine::Color::White(), engine::Color(1, 1, 1, 0));
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    AddIcon(&track->GetSceneObject(), "Icon", "download", Palette::Sun, diameter * 0.5f)->raycastTarget = false;
    // Switched off only after the children are in place; whoever reports progress has to activate
    // the returned object.
    track->GetSceneObject().SetActive(false);
    return &track->GetSceneObject();
}

engine::Text* AddLoaderText(SceneObject* parent, float y) {
    engine::Text* text = AddLabel(parent, "LoaderText", "", Metrics::BodyText, Palette::Ink);
    Centre(&text->GetSceneObject(), {0, y}, {1400, 100});
    return text;
}

// A small card on a dimmed screen: the activity loaders cover a screen without hiding it.
SceneObject* AddCard(SceneObject& root) {
    // The backdrop goes in before the card so that it is drawn behind it, and it belongs to the
    // root so that it covers the screen and not just the card.
    Stretch(&AddBox(&root, "Backdrop", Palette::Dim, 0)->GetSceneObject());
    engine::Image* card = AddBox(&root, "Card", Palette::Cream, Metrics::BoxRadius);
    Centre(&card->GetSceneObject(), {0, 0}, {760, 420});
    return &card->GetSceneObject();
}

}  // namespace

void RegisterLoaderTemplates() {
    engine::Resources::Register("Loaders/Loader", engine::Template("Loader", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        SceneObject* card = AddCard(root);
        engine::Image* spinner = AddSpinner(card, 180, Palette::Grape);
        // AddSpinner centres its ring, so it is lifted here to leave room for the text: the ring
        // spans -40 to 140 and the text -180 to -80.
        spinner->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, 50};
        engine::Image* fill = nullptr;
        // Same size and position as the spinner, so one can stand in for the other without the
        // card shifting. The call also sets fill, which is null until then.
        SceneObject* progress = AddProgressRing(card, 180, fill);
        progress->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 50};
        engine::Text* text = AddLoaderText(card, -130);
        auto* loader = root.AddComponent<UILoader>();
        loader->isActiveOnStart = false;
        loader->Loader = spinner;
        loader->LoaderText = text;
        loader->ProgressView = progress;
        loader->ProgressFill = fill;
    }));

    engine::Resources::Register("Loaders/ColoringLoader", engine::Template("ColoringLoader", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        SceneObject* card = AddCard(root);
        // No spinner here: the loader holds the five dots themselves, in left-to-right order.
        auto images = AddColorRow(card, 50);
        engine::Text* text = AddLoaderText(card, -130);
        auto* loader = root.AddComponent<UILoader_Coloring>();
        loader->isActiveOnStart = false;
        loader->ColorImages = images;
        loader->LoaderText = text;
    }));

    engine::Resources::Register("Loaders/UISceneLoader", engine::Template("UISceneLoader", [](SceneObject& root) {
        MakeCanvas(root, 2000);
        // A full-screen background in place of the dimmed card, and no text line, so this loader
        // is given only its spinner.
        Stretch(&AddBox(&root, "Background", Palette::Cream, 0)->GetSceneObject());
        engine::Image* spinner = AddSpinner(&root, 220, Palette::Grape);
        auto* loader = root.AddComponent<UISceneLoader>();
        loader->isActiveOnStart = false;
        loader->Loader = spinner;
    }));

    engine::Resources::Register("Loaders/ColoringSceneLoader",
                                engine::Template("ColoringSceneLoader", [](SceneObject& root) {
                                    MakeCanvas(root, 2000);
                                    Stretch(&AddBox(&root, "Background", Palette::Cream, 0)->GetSceneObject());
                                    auto images = AddColorRow(&root, 0);
                                    auto* loader = root.AddComponent<UISceneLoader_Coloring>();
                                    loader->isActiveOnStart = false;
                                    loader->ColorImages = images;
                                }));

    engine::Resources::Register("Loaders/SplashLoader", engine::Template("SplashLoader", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        Stretch(&AddBox(&root, "Background", Palette::Sky, 0)->GetSceneObject());
        engine::Image* sun = AddDisc(&root, "Sun", Palette::Sun, 520);
        Place(&sun->GetSceneObject(), {1, 1}, {1, 1}, {-60, -40}, {520, 520});
        engine::Text* title = AddLabel(&root, "Title", Tagged("AppName"), 150, Palette::Ink);
        title->bold = true;
        Centre(&title->GetSceneObject(), {0, 200}, {1200, 220});

        SceneObject* bar = AddUiObject(&root, "LoaderSlider");
        Centre(bar, {0, -170}, {1000, 64});
        Stretch(&AddBox(bar, "Track", Palette::White, 32)->GetSceneObject());
        SceneObject* fillArea = AddUiObject(bar, "FillArea");
        // The inset of 8 leaves a rim of track around the fill. It also sets the fill's radius: 64
        // high less 8 above and below is 48, and half of that is the 24 used below. Change the
        // bar's height or inset and both radii need to follow.
        Stretch(fillArea, 8);
        engine::Image* fill = AddBox(fillArea, "Fill", Palette::Grass, 24);
        Stretch(&fill->GetSceneObject());
        auto* slider = bar->AddComponent<engine::Slider>();
        slider->minValue = 0;
        // The bar counts in percent, so a value of 50 is half full while 0.5 would hardly show.
        slider->maxValue = 100;
        // The bar only displays progress; a finger cannot drag it.
        slider->interactable = false;
        slider->fillRect = fill->GetSceneObject().GetComponent<engine::RectTransform>();

        engine::Text* status = AddLabel(&root, "LoaderText", "", Metrics::BodyText, Palette::Ink);
        Centre(&status->GetSceneObject(), {0, -280}, {1200, 90});
        engine::Image* spinner = AddSpinner(&root, 110, Palette::White);
        spinner->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, -400};
        engine::Text* version = AddLabel(&root, "Version", "", 36, Palette::Ink, engine::TextAnchor::LowerRight);
        // The pivot is the label's own lower right corner, so it stays 40 in and 30 up from the
        // screen's corner whatever the label's size.
        Place(&version->GetSceneObject(), {1, 0}, {1, 0}, {-40, 30}, {600, 60}, {1, 0});

        // Unlike the other loaders here, this one leaves isActiveOnStart at its default.
        auto* loader = root.AddComponent<UISplashLoader>();
        loader->Loader = spinner;
        loader->LoaderText = status;
        loader->text = version;
        loader->VersionLine = Tr("SplashVersion");
        loader->LoaderSlider = slider;
    }));
}

}  // namespace wobblo::scenes
