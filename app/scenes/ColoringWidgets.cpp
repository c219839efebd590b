/*
 * Builds the controls of a painting screen in code: icon buttons and toggles, a scrolling option
 * list, colour swatches to fill it, and a notice card for failed saves. The two colour tables feed
 * both the swatch colours and the tags of their spoken names, so a swatch and its voice clip come
 * from one row. Pictures go through a cache shared by the whole program, keyed by folder and name.
 * An option list has to exist before swatches are added, because they join its content object and
 * its toggle group. Created objects hang under the parent passed in, and callers get plain
 * pointers to the parts they drive later.
 */
#include "app/scenes/ColoringWidgets.hpp"
#include "app/templates/Templates.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>

#include "app/audio/VoicePrompts.hpp"
#include "app/colouring/ChangeColorOnClickController.hpp"
#include "app/colouring/SaveFailureNotice.hpp"
#include "app/core/InstallLayout.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo::scenes {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// Each colour with the family a child calls it by; the family names its spoken clip.
struct Paint {
    unsigned hex;
    const char* family;
};
// Row order is swatch order: AddSwatches picks its starting swatch by index, so moving a row
// changes which colour a given index means. Families may repeat; 0xFB8C00 and 0xFFB74D are both
// Orange and share one tag.
constexpr Paint kPaints[] = {
    {0xE53935u, "Red"},       {0xFF7A6Bu, "Peach"},      {0xFB8C00u, "Orange"},    {0xFFB74Du, "Orange"},
    {0xFFD600u, "Yellow"},    {0xFFF176u, "Yellow"},     {0xC0CA33u, "LightGreen"}, {0x43A047u, "Green"},
    {0x81C784u, "LightGreen"}, {0x00897Bu, "Turquoise"}, {0x00BCD4u, "Turquoise"}, {0x4FC3F7u, "SkyBlue"},
    {0x1E88E5u, "Blue"},      {0x283593u, "DarkBlue"},   {0x8E24AAu, "Purple"},    {0xB39DDBu, "Lilac"},
    {0xD500F9u, "Purple"},    {0xEC407Au, "Pink"},       {0xF8BBD0u, "Pink"},      {0xFFCCBCu, "Peach"},
    {0xE6C58Fu, "Beige"},     {0x8D6E63u, "Brown"},      {0x5D4037u, "Brown"},     {0x827717u, "Olive"},
    {0x8B1E3Fu, "DarkRed"},   {0x9E9E9Eu, "Grey"},       {0x212121u, "Black"},     {0xFFFFFFu, "White"},
};
constexpr Paint kNeons[] = {
    {0xFF2E88u, "Pink"},  {0xFF6EC7u, "Pink"},       {0xFF073Au, "Red"},     {0xFF5F1Fu, "Orange"},
    {0xFFD300u, "Yellow"}, {0xCCFF00u, "LightGreen"}, {0x39FF14u, "Green"},   {0x00F0FFu, "Turquoise"},
    {0x7DF9FFu, "SkyBlue"}, {0x4D4DFFu, "Blue"},       {0xBC13FEu, "Purple"}, {0xFFFFFFu, "White"},
};

// Taking the array by reference lets N be deduced, so tables of different lengths work without
// passing a count. The order of the table is kept.
template <std::size_t N>
std::vector<Color> ColorsOf(const Paint (&paints)[N]) {
    std::vector<Color> list;
    for (const Paint& paint : paints) list.push_back(Color::FromHex(paint.hex));
    return list;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// can be held.
const std::vector<Color>& PaintColors() {
    static const std::vector<Color> colors = ColorsOf(kPaints);
    return colors;
}

const std::vector<Color>& NeonColors() {
    static const std::vector<Color> colors = ColorsOf(kNeons);
    return colors;
}

// Compares for exact equality after the same FromHex conversion the lists use, so a colour taken
// from either list matches its row: 0x4FC3F7 gives "ColourSkyBlue". A colour that was blended or
// faded matches nothing.
std::string ColorNameTag(Color color) {
    // Spans give the two arrays, 28 and 12 rows long, one common type to loop over. The first
    // match wins; white stands in both tables, with the same family.
    for (std::span<const Paint> paints : {std::span<const Paint>(kPaints), std::span<const Paint>(kNeons)})
        for (const Paint& paint : paints)
            if (Color::FromHex(paint.hex) == color) return std::string("Colour") + paint.family;
    return {};
}

std::shared_ptr<engine::Sprite> ToolArt(const std::string& kind, const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> loaded;
    const std::string key = kind + "/" + name;
    // A stored nullptr counts as found too, so a picture that failed once is neither read nor
    // warned about again while the program runs.
    if (auto found = loaded.find(key); found != loaded.end()) return found->second;
    const std::filesystem::path folder = InstallLayout::Asset(kind);
    std::shared_ptr<engine::Sprite> sprite;
    if (auto texture = engine::ImageCodec::LoadFile(folder / (name + ".png"))) {
        texture->SetName(name);
        // The size has to be read before the next line moves the texture into the sprite; after
        // that the local pointer is empty.
        const engine::Rect rect{0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
        sprite = std::make_shared<engine::Sprite>(std::move(texture), rect, Vector2{0.5f, 0.5f}, name);
    } else {
        engine::Log::Warning("The picture '" + key + "' could not be read from " + folder.string());
    }
    // Stores the result whether or not loading worked, then returns that same shared sprite, so
    // tools using one picture share a single texture.
    return loaded[key] = sprite;
}

namespace {

// Glyph above, label below, both white on the face.
void Decorate(SceneObject* face, const std::string& label, const std::string& icon, Vector2 size) {
    // Sized from the shorter side so the glyph fits a face of any shape. On a 120 by 160 face it
    // is 67.2 with a label and 84 without one.
    const float glyph = std::min(size.x, size.y) * (label.empty() ? 0.7f : 0.56f);
    SceneObject* glyphObject = AddUiObject(face, "Icon");
    auto* image = glyphObject->AddComponent<engine::Image>();
    image->sprite = ToolArt("glyphs", icon);
    image->preserveAspect = true;
    image->raycastTarget = false;
    Centre(glyphObject, {0, 0}, {glyph, glyph});
    // Without a label the glyph stays centred. With one, it is placed again from the top edge,
    // leaving the lower part of the face to the text.
    if (label.empty()) return;
    Place(&image->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -size.y * 0.08f}, {glyph, glyph}, {0.5f, 1});
    engine::Text* text = AddLabel(face, "Label", label, 34, Palette::White);
    text->bold = true;
    // The text shrinks to fit its box, which is narrower than the face by 22 percent of its width
    // but at least 12: a face 200 wide leaves 156 for the word.
    text->bestFit = true;
    // Kept clear of the face's rounded lower corners, where a long word would look cut.
    Place(&text->GetSceneObject(), {0, 0}, {1, 0}, {0, size.y * 0.04f}, {-std::max(12.0f, size.x * 0.22f), 44}, {0.5f, 0});
}

}  // namespace

engine::Button* AddIconButton(SceneObject* parent, const std::string& name, const std::string& label,
                              const std::string& icon, Color color, Vector2 size) {
    // The button gets an empty caption because Decorate adds the label itself, under the glyph.
    engine::Button* button = AddButton(parent, name, "", color, size);
    Decorate(&button->GetSceneObject(), label, icon, size);
    button->GetSceneObject().AddComponent<SpeakOnTap>();
    return button;
}

IconToggle AddIconToggle(SceneObject* parent, const std::string& name, const std::string& label,
                         const std::string& icon, Color color, Vector2 size, bool byTap) {
    IconToggle made;
    SceneObject* object = AddUiObject(parent, name);
    Centre(object, {0, 0}, size);
    // The sparkle: little stars rising around the chosen tool.
    made.glow = AddToolSparkle(object, "Sparkle", size * 1.15f);
    made.glow->GetSceneObject().SetActive(false);
    // Added before the face so that it lies behind it. It reaches 7 units past the toggle's edges,
    // and only that border shows around the face.
    engine::Image* rim = AddBox(object, "Chosen", Palette::Sun, Metrics::ButtonRadius + 6);
    Stretch(&rim->GetSceneObject(), -7);
    rim->raycastTarget = false;
    made.face = AddBox(object, "Face", color, Metrics::ButtonRadius);
    Stretch(&made.face->GetSceneObject());
    Decorate(&made.face->GetSceneObject(), label, icon, size);
    // Over the face: the stars twinkle on the tool and just around it.
    made.glow->GetSceneObject().SetAsLastSibling();

    // The toggle shows and hides the rim as its graphic when it switches, so code that sets the
    // state needs no extra call for the rim. The sparkle is not tied to it: it starts inactive and
    // is handed back in `glow` for the caller to switch.
    made.toggle = object->AddComponent<engine::Toggle>();
    object->AddComponent<SpeakOnTap>();
    made.toggle->targetGraphic = made.face;
    made.toggle->graphic = rim;
    // The toggle is made non-interactable so a tap can't flip it, and its transition is turned off
    // so it doesn't take on a disabled look. The button on the same object then receives the tap.
    // When `byTap` is false, `tap` stays nullptr.
    if (byTap) {
        made.toggle->interactable = false;
        made.toggle->transition = engine::Selectable::Transition::None;
        made.tap = object->AddComponent<engine::Button>();
        made.tap->targetGraphic = made.face;
    }
    return made;
}

OptionList AddOptionList(SceneObject* parent, const std::string& name, const std::string& title, Vector2 cell,
                         int columns) {
    OptionList list;
    list.panel = AddUiObject(parent, name);
    // Anchored to the right edge: the pivot slides the panel in (1) and out (0).
    Place(list.panel, {1, 0}, {1, 1}, {0, 0}, {380, 0}, {0, 0.5f});
    // Hidden until its tool is chosen, and switched off while hidden.
    auto* panel = list.panel->AddComponent<UIPanel>();
    panel->isActiveOnStart = false;
    panel->DisableObjectOnDeactivation = true;
    SceneObject* viewport = AddUiObject(list.panel, "Viewport");
    Place(viewport, {0, 0}, {1, 1}, {0, -40}, {0, -100});
    // Clips cells scrolled past the viewport, which would otherwise draw over the title.
    viewport->AddComponent<engine::RectMask2D>();
    list.content = AddUiObject(viewport, "Content");
    // Pinned to the viewport's top with its pivot there, so changing the height of 900 moves only
    // the bottom edge and the first row stays in place.
    Place(list.content, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    auto* grid = list.content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {12, 12};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Columns have to fit the panel's 380 units, gaps included: three cells of 100 take 3 * 100 +
    // 2 * 12 = 324.
    grid->constraintCount = columns;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    list.group = list.content->AddComponent<engine::ToggleGroup>();
    auto* scroll = list.panel->AddComponent<engine::ScrollRect>();
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = list.content->GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    engine::Text* heading = AddLabel(list.panel, "Title", title, 44, Palette::Ink);
    heading->bold = true;
    Place(&heading->GetSceneObject(), {0, 1}, {1, 1}, {0, -6}, {0, 60}, {0.5f, 1});
    return list;
}

// Appends one swatch per colour. `chosen` is an index into `colors`; a value outside it, such as
// -1, leaves every new swatch off.
void AddSwatches(OptionList& list, const std::vector<Color>& colors, kit::LineConfig* line, int chosen) {
    engine::Ref<kit::LineConfig> lineRef(line);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        SceneObject* cell = AddUiObject(list.content, "Swatch" + std::to_string(i + 1));
        // Three discs stacked from back to front, each inset further. In a cell of 82 they measure
        // 82, 72 and 64, so a chosen swatch shows 5 units of ink and then 4 of paper, and the
        // paper ring still outlines a white swatch.
        engine::Image* rim = AddDisc(cell, "Chosen", Palette::Ink, 82);
        Stretch(&rim->GetSceneObject());
        rim->raycastTarget = false;
        engine::Image* paper = AddDisc(cell, "Ring", Color::FromHex(0xE3D9C9), 70);
        Stretch(&paper->GetSceneObject(), 5);
        engine::Image* disc = AddDisc(cell, "Colour", colors[i], 62);
        Stretch(&disc->GetSceneObject(), 9);
        auto* toggle = cell->AddComponent<engine::Toggle>();
        toggle->targetGraphic = disc;
        toggle->graphic = rim;
        toggle->SetGroup(list.group);
        // Set silently and before the listener is attached, so building the list does not apply
        // the starting colour by itself.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == chosen);
        auto* swatch = cell->AddComponent<ChangeColorOnClickController>();
        swatch->lineConfig = line;
        swatch->Color = colors[i];
        cell->AddComponent<SpeakOnTap>()->Tag = ColorNameTag(colors[i]);
        // Coming back to a tool brings back the colour it had.
        engine::Ref<ChangeColorOnClickController> swatchRef(swatch);
        // In a group, choosing one swatch also switches the previous one off, and that off event
        // is ignored; only the swatch turning on applies its colour. The reference is tested first
        // because the listener may outlast the controller.
        toggle->onValueChanged.AddListener([swatchRef](bool on) {
            if (on && swatchRef) swatchRef->Apply();
        });
    }
}

void AddSaveFailureNotice(SceneObject* root) {
    SceneObject* holder = AddUiObject(root, "SaveFailureNotice");
    Stretch(holder);
    // The component sits on the holder, which stays active, and not on the card, which is switched
    // off at the end.
    auto* notice = holder->AddComponent<SaveFailureNotice>();
    // Low over the page, centred between the tool column and the option panel.
    SceneObject* card = AddUiObject(holder, "SaveFailureCard");
    Place(card, {0.5f, 0}, {0.5f, 0}, {-84, 40}, {940, 170}, {0.5f, 0});
    // Starts fully transparent, ready to be faded in, and lets touches through to the page
    // beneath.
    auto* group = card->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    Stretch(&AddShadow(card, "Shadow", Metrics::BoxRadius, 24)->GetSceneObject());
    Stretch(&AddBox(card, "Face", Color::FromHex(0xFFF3C4), Metrics::BoxRadius)->GetSceneObject());
    engine::Image* disc = AddDisc(card, "Picture", Palette::Coral, 130);
    Place(&disc->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {130, 130}, {0, 0.5f});
    auto* glyph = AddUiObject(&disc->GetSceneObject(), "Glyph")->AddComponent<engine::Image>();
    glyph->sprite = ToolArt("glyphs", "save");
    glyph->preserveAspect = true;
    Centre(&glyph->GetSceneObject(), {0, 0}, {84, 84});
    engine::Text* message = AddLabel(card, "SaveFailureText", SaveFailureNotice::MessageText, 44, Palette::Ink,
                                     engine::TextAnchor::MiddleLeft);
    message->bold = true;
    Place(&message->GetSceneObject(), {0, 0}, {1, 1}, {88, 0}, {-220, -24});
    // Has to run after the last graphic is added, since it covers only what is already under the
    // card: shadow, face, disc, glyph and text.
    for (engine::Graphic* graphic : card->GetComponentsInChildren<engine::Graphic>(true)) graphic->raycastTarget = false;
    notice->Card = group;
    notice->Message = message;
    card->SetActive(false);
}

}  // namespace wobblo::scenes
