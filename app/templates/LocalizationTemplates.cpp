// The language list: a card with a title and one big rounded button per language, stacked so a
// small finger cannot miss; the current language glows green, the others are grey.
#include "app/localization/LocalizationUI.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// The list's view is 680 wide, so an entry can grow to that before the viewport cuts its sides.
constexpr engine::Vector2 kEntrySize{620, 130};

engine::Template LanguageEntryTemplate() {
    return engine::Template("LanguageEntry", [](SceneObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->sizeDelta = kEntrySize;
        auto* face = root.AddComponent<engine::Image>();
        face->sprite = engine::Shapes::RoundedRect(Metrics::ButtonRadius);
        // Sliced keeps the corners at their radius when the small sprite is stretched to the
        // entry's size.
        face->type = engine::Image::Type::Sliced;
        face->color = LocalizationUI::Grey;
        root.AddComponent<engine::Button>()->targetGraphic = face;
        engine::Text* name = AddLabel(&root, "Name", "", 64, Palette::White);
        name->bold = true;
        // The name covers nearly the whole button, so it must let taps through to the face behind
        // it.
        name->raycastTarget = false;
        Stretch(&name->GetSceneObject(), 8);
    });
}

}  // namespace

void RegisterLocalizationTemplates() {
    // The panel's template looks this key up while it is being built, so the entry has to be
    // registered by then.
    engine::Resources::Register("Panels/LanguageEntry", LanguageEntryTemplate());
    engine::Resources::Register("Panels/LocalizationUI", engine::Template("LocalizationUI", [](SceneObject& root) {
        root.AddComponent<engine::RectTransform>();
        Centre(&root, {0, 0}, {760, 820});
        // Stays inactive until the last line, so that LocalizationUI does not come alive before
        // its holder and entry template are set.
        root.SetActive(false);
        engine::Image* card = AddBox(&root, "Card", Palette::White, Metrics::BoxRadius);
        Stretch(&card->GetSceneObject());
        engine::Text* title = AddLabel(&root, "Title", Tagged("ChooseLanguage"), 72, Palette::Grape);
        title->bold = true;
        Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -20}, {-40, 110}, {0.5f, 1});

        SceneObject* view = AddUiObject(&root, "Languages");
        // Leaves 40 at the sides and bottom and 160 at the top, clear of the title, which ends at
        // 130. The view is then 680 by 620: four entries with their gaps take 4 * 130 + 3 * 30 =
        // 610 and fit, while a fifth makes 770 and needs scrolling.
        Place(view, {0, 0}, {1, 1}, {0, -60}, {-80, -200});
        SceneObject* viewport = AddUiObject(view, "Viewport");
        viewport->AddComponent<engine::RectMask2D>();
        SceneObject* content = AddUiObject(viewport, "Content");
        auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 30;
        // Without this the layout would share spare room out among the entries; the list should
        // stay packed at the top with its spacing of 30.
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        layout->childAlignment = engine::TextAnchor::UpperCenter;
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        // Stretch also returns the RectTransform it has sized, which is what the scroll view
        // needs.
        scroll->viewport = Stretch(viewport);
        scroll->content = Stretch(content);
        scroll->horizontal = false;

        auto* panel = root.AddComponent<LocalizationUI>();
        panel->ContentHolder = view->AddComponent<UIScrollable>();
        // The template is copied into the panel. If the key is not registered, the panel keeps its
        // default LanguageTemplate and no error is raised here.
        if (const engine::Template* entry = engine::Resources::Load("Panels/LanguageEntry")) panel->LanguageTemplate = *entry;
        root.SetActive(true);
    }));
}

}  // namespace wobblo::scenes
