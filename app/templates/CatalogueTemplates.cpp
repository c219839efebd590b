// The catalogue's tiles and sub-level panel: big rounded cards a small finger can hit, with the
// download state and the favourite heart drawn over the picture's corners.
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/content/UIRemoteImage.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/lists/EmptyShelfNote.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

constexpr engine::Vector2 kTileSize{360, 440};
constexpr float kPicture = 300;

void Quiet(engine::Graphic* graphic) { graphic->raycastTarget = false; }

// One tile: card, picture, title, and for items the content-type badge, the status corner and the
// heart. Category cards are a deep blue so that their yellow titles stand out; page cards are grape.
ThumbnailHelper* BuildTile(SceneObject* tile, bool isItem) {
    auto* helper = tile->AddComponent<ThumbnailHelper>();
    engine::Image* card = AddBox(tile, "Card", isItem ? Palette::Grape : Palette::Ocean, Metrics::BoxRadius);
    Stretch(&card->GetSceneObject());
    auto* button = tile->AddComponent<engine::Button>();
    button->targetGraphic = card;

    // The frame is the card's coloured edge; its colour tells categories from pages.
    engine::Image* frame = AddBox(tile, "FrameL", isItem ? Palette::Sun : Palette::Sky, Metrics::BoxRadius - 8);
    Place(&frame->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {kPicture + 16, kPicture + 16}, {0.5f, 1});
    Quiet(frame);
    helper->FrameL = frame;

    SceneObject* pictureObject = AddUiObject(tile, "Picture");
    Place(pictureObject, {0.5f, 1}, {0.5f, 1}, {0, -32}, {kPicture, kPicture}, {0.5f, 1});
    auto* picture = pictureObject->AddComponent<engine::RawImage>();
    Quiet(picture);
    auto* remote = pictureObject->AddComponent<UIRemoteImage>();
    remote->image = picture;
    // Thumbnails are fetched with the configuration, so a tile shows its picture from the cache as
    // soon as it is bound rather than a blank card for the usual delay.
    remote->isLoadOnRecieveUrl = true;
    helper->ThumbnailImage = remote;

    engine::Text* title = AddLabel(tile, "Title", "", 44, Palette::White);
    title->bold = true;
    title->wrap = false;
    title->bestFit = true;
    title->minFontSize = 20;
    Place(&title->GetSceneObject(), {0, 0}, {1, 0}, {0, 16}, {-24, 80}, {0.5f, 0});
    Quiet(title);
    helper->TitleText = title;

    if (!isItem) return helper;

    // The badge's picture comes from the content type the tile is bound to.
    engine::Image* typeIcon = AddIcon(tile, "ContentType", "type-coloring", Palette::White, 80);
    Place(&typeIcon->GetSceneObject(), {0, 1}, {0, 1}, {8, -8}, {80, 80}, {0, 1});
    helper->ContentTypeIcon = typeIcon;

    // The status corner: a play disc once the page is here, a download disc before, and the ring
    // that fills around a small arrow while it downloads.
    SceneObject* status = AddUiObject(tile, "Status");
    Place(status, {1, 0}, {1, 0}, {-16, 104}, {96, 96}, {1, 0});
    helper->LoaderGroup = status->AddComponent<engine::CanvasGroup>();
    engine::Image* play = AddDisc(status, "Play", Palette::Grass, 96);
    AddIcon(&play->GetSceneObject(), "Icon", "play", Palette::White, 64);
    Quiet(play);
    helper->PlayIcon = &play->GetSceneObject();
    engine::Image* download = AddDisc(status, "Download", Palette::Orange, 96);
    AddIcon(&download->GetSceneObject(), "Icon", "download", Palette::White, 60);
    Quiet(download);
    helper->DownloadIcon = &download->GetSceneObject();
    engine::Image* ring = AddDisc(status, "Progress", Palette::Sun, 96);
    ring->sprite = engine::Shapes::Circle(96, 14, engine::Color::White(), engine::Color(1, 1, 1, 0));
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillAmount = 0;
    Quiet(ring);
    AddIcon(&ring->GetSceneObject(), "Icon", "download", Palette::Sun, 52);
    helper->LoaderImage = ring;

    // The heart: an outline always, filled in when the page is a favourite.
    engine::Image* heartBack = AddDisc(tile, "Favourite", Palette::White, 88);
    Place(&heartBack->GetSceneObject(), {1, 1}, {1, 1}, {-12, -12}, {88, 88}, {1, 1});
    AddIcon(&heartBack->GetSceneObject(), "Outline", "heart-outline", Palette::Coral, 60);
    engine::Image* heart = AddIcon(&heartBack->GetSceneObject(), "Heart", "heart", Palette::Coral, 60);
    auto* toggle = heartBack->GetSceneObject().AddComponent<engine::Toggle>();
    toggle->targetGraphic = heartBack;
    toggle->graphic = heart;
    helper->FavToggle = toggle;
    return helper;
}

ThumbnailHelper* AddTile(SceneObject* parent, const std::string& name, bool isItem) {
    SceneObject* tile = AddUiObject(parent, name);
    Stretch(tile);
    return BuildTile(tile, isItem);
}

void SizeCell(SceneObject& cell) { cell.AddComponent<engine::RectTransform>()->sizeDelta = kTileSize; }

engine::Template ItemTileTemplate() {
    return engine::Template("ItemTile", [](SceneObject& cell) {
        SizeCell(cell);
        // Lists of items only bind the helper on the cell itself.
        BuildTile(&cell, true);
    });
}

engine::Template HybridTileTemplate() {
    return engine::Template("HybridTile", [](SceneObject& cell) {
        SizeCell(cell);
        auto* hybrid = cell.AddComponent<ThumbnailHybrid>();
        hybrid->CategoryThumbnail = &AddTile(&cell, "CategoryTile", false)->GetSceneObject();
        hybrid->ItemThumbnail = &AddTile(&cell, "ItemTile", true)->GetSceneObject();
    });
}

}  // namespace

UIScrollable* AddTileRow(SceneObject* parent) {
    SceneObject* view = AddUiObject(parent, "List");
    SceneObject* viewport = AddUiObject(view, "Viewport");
    viewport->AddComponent<engine::RectMask2D>();
    SceneObject* content = AddUiObject(viewport, "Content");
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 40;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->viewport = Stretch(viewport);
    scroll->content = Stretch(content);
    scroll->vertical = false;
    return view->AddComponent<UIScrollable>();
}

void AddEmptyShelfNote(SceneObject* shelf) {
    SceneObject* object = AddUiObject(shelf, "EmptyShelfNote");
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1500, 420});
    auto* note = object->AddComponent<EmptyShelfNote>();
    note->alone = {{0.5f, 0.5f}, {0, -20}, {1500, 420}, 60};
    // Beside tiles: a line in the title's row, by the shelf's right edge.
    note->besideTiles = {{1, 1}, {-40, -20}, {640, 120}, 44};
    engine::Image* picture = AddIcon(object, "Picture", "heart-outline", Palette::Coral, 220);
    Place(&picture->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {220, 220}, {0.5f, 1});
    note->picture = picture;
    note->Pictures = {{"heart", Icon("heart-outline")}, {"search", Icon("search")}, {"new", Icon("star")}};
    engine::Text* hint = AddLabel(object, "Hint", "", 60, Palette::Grape);
    hint->bold = true;
    Place(&hint->GetSceneObject(), {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0});
    note->hint = hint;
    object->SetActive(false);
}

engine::Template SubLevelPanelTemplate() {
    return engine::Template("SubLevelPanel", [](SceneObject& object) {
        object.AddComponent<engine::RectTransform>();
        // Below the navigation row; sub-levels are placed at their parent's anchor.
        Place(&object, {0, 0}, {1, 1}, {0, 0}, {0, -130}, {0.5f, 0});
        engine::Image* paper = object.AddComponent<engine::Image>();
        paper->color = Palette::Cream;
        auto* panel = object.AddComponent<UIPanel>();
        panel->isActiveOnStart = false;
        panel->DestroyOnBack = true;

        engine::Button* back = AddBackButton(&object);
        panel->BackButtons.push_back(back);

        engine::Text* title = AddLabel(&object, "Title", "", 72, Palette::Grape);
        title->bold = true;
        Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -10}, {-400, 120}, {0.5f, 1});
        panel->PanelTitle = title;

        UIScrollable* list = AddTileRow(&object);
        // The row ends above the strip that a bottom banner takes (170 high, less the area's own
        // margin), so that no advertisement covers a tile's title.
        Place(&list->GetSceneObject(), {0, 0}, {1, 1}, {0, -27.5f}, {-200, -215});
        panel->ContentHolder = list;
        AddEmptyShelfNote(&object);
    });
}

void RegisterCatalogueTemplates() {
    engine::Resources::Register("Catalogue/ItemTile", ItemTileTemplate());
    engine::Resources::Register("Catalogue/HybridTile", HybridTileTemplate());
    engine::Resources::Register("Catalogue/SubLevelPanel", SubLevelPanelTemplate());
}

}  // namespace wobblo::scenes
