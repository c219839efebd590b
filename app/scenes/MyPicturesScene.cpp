/*
 * Builds the shelf of saved pictures: a row of tiles that swipes sideways, or a face with a hint
 * when nothing is saved. There is a single detail panel, made hidden and shared by the tiles; a
 * tap shows it and fills in the large picture, the replay source and the continue action for that
 * picture. Continuing goes through a ClickOnColorBook on an object of its own, which selects the
 * page and runs the task that loads its scene.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/VoicePrompts.hpp"
#include "app/colouring/ClickOnColorBook.hpp"
#include "app/colouring/MyPictures.hpp"
#include "app/colouring/ReplayControls.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/scenes/ColoringWidgets.hpp"
#include "app/scenes/ReplayButtons.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneAudio.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// Tile size and spacing also decide the width of the scrolling content, so the row and its scroll
// range change together.
constexpr engine::Vector2 kTile{440, 330};
constexpr float kSpacing = 40;
// The largest size a chosen picture may take on the card; the tile handler shrinks one side to
// keep the picture's shape.
constexpr engine::Vector2 kPictureArea{900, 420};

// The picture a tap chose, large, with what can be done with it.
struct Detail {
    // These point into the scene tree and own nothing. AddDetail sets all four before it returns.
    SceneObject* panel = nullptr;
    engine::RawImage* picture = nullptr;
    ReplayControls* controls = nullptr;
    // Its click action is replaced each time a tile is tapped.
    engine::Button* carryOn = nullptr;
};

// Makes the panel once, without a picture. Until a tile is tapped there is no source for the
// replay and no action on the continue button.
Detail AddDetail(SceneObject* canvas) {
    Detail detail;
    detail.panel = AddUiObject(canvas, "PictureDetail");
    Stretch(detail.panel);
    Stretch(&AddBox(detail.panel, "Dim", Palette::Dim, 0)->GetSceneObject());
    engine::Image* card = AddBox(detail.panel, "Card", Palette::Cream, Metrics::BoxRadius);
    SceneObject* cardObject = &card->GetSceneObject();
    // Clear of the strip at the bottom that a banner advertisement may take.
    Centre(cardObject, {0, 20}, {1560, 720});
    SceneObject* area = AddUiObject(cardObject, "PictureArea");
    Centre(area, {0, 110}, {kPictureArea.x, kPictureArea.y});
    detail.picture = area->AddComponent<engine::RawImage>();
    detail.picture->raycastTarget = false;
    detail.controls = AddReplayControls(cardObject, area, {0, -250}, {500, -250}, {380, 120});
    detail.carryOn = AddButton(cardObject, "ContinueButton", Tagged("ContinueColouring"), Palette::Grass, {500, 120});
    // Lines up with the replay controls, which are placed at x 0 and 500 on the same height.
    detail.carryOn->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {-500, -250};
    if (auto* label = detail.carryOn->GetSceneObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 44;
        label->minFontSize = 22;
    }
    engine::Button* close = AddBackButton(cardObject);
    close->GetSceneObject().SetName("CloseButton");
    engine::Ref<SceneObject> panelRef(detail.panel);
    close->onClick.AddListener([panelRef] {
        // Closing just hides the panel, so that the next tile can use it again.
        if (panelRef) panelRef->SetActive(false);
    });
    detail.panel->SetActive(false);
    return detail;
}

// A friendly face and a line that says where pictures will be.
void AddEmptyShelf(SceneObject* canvas) {
    SceneObject* shelf = AddUiObject(canvas, "EmptyShelf");
    Centre(shelf, {0, -60}, {1200, 600});
    SceneObject* face = AddUiObject(shelf, "Face");
    Centre(face, {0, 110}, {300, 300});
    auto* image = face->AddComponent<engine::Image>();
    image->sprite = ToolArt("stamps", "Smile");
    image->preserveAspect = true;
    engine::Text* hint = AddLabel(shelf, "Hint", Tagged("MyPicturesEmpty"), 60, Palette::Ink);
    Centre(&hint->GetSceneObject(), {0, -160}, {1200, 120});
    shelf->AddComponent<SayOnStart>()->Tag = "NoPicturesYet";
}

void BuildMyPictures() {
    SceneObject* canvas = SceneObject::Create("MyPicturesCanvas");
    // The tree stays switched off while it is built and is turned on at the very end, when
    // components such as SayOnStart have been given their fields.
    canvas->SetActive(false);
    MakeCanvas(*canvas, 0);
    Stretch(&AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject());
    SceneObject* header = &AddBox(canvas, "Header", Palette::Sky, 0)->GetSceneObject();
    Place(header, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
    engine::Text* title = AddLabel(header, "Title", Tagged("MyPictures"), 88, Palette::White);
    title->bold = true;
    Stretch(&title->GetSceneObject());
    engine::Button* back = AddBackButton(header);
    back->GetSceneObject().SetName("BackButton");
    back->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {40, -30};
    back->onClick.AddListener([] { engine::SceneManager::LoadSceneAsync("MainMenu"); });

    const std::vector<SavedPicture> pictures = MyPictures::Find(MyPictures::StoredItems());
    if (pictures.empty()) AddEmptyShelf(canvas);

    // The newest first, in a row to swipe through.
    SceneObject* view = AddUiObject(canvas, "PictureRow");
    // Stretched over the canvas, less 120 in width and 370 in height. With a centred pivot, the
    // shift of 5 leaves 180 free at the top, exactly the header's height, and 190 at the bottom.
    Place(view, {0, 0}, {1, 1}, {0, 5}, {-120, -370});
    SceneObject* viewport = AddUiObject(view, "Viewport");
    Stretch(viewport);
    viewport->AddComponent<engine::RectMask2D>();
    SceneObject* content = AddUiObject(viewport, "Content");
    // One spacing is counted for each tile, so three pictures give 3 * 480 = 1440, which is 40
    // more than the tiles and the gaps between them need. With no pictures the width is 0.
    const float width = pictures.size() * (kTile.x + kSpacing);
    // Fixed to the left edge with its pivot there, so extra width grows to the right and the first
    // tile starts in view.
    Place(content, {0, 0}, {0, 1}, {0, 0}, {width, 0}, {0, 0.5f});
    auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = kSpacing;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->vertical = false;

    // Shared by the tile handlers, which keep the struct alive after this function has returned. A
    // plain local would be gone by the first tap.
    auto detail = std::make_shared<Detail>(AddDetail(canvas));
    auto opener = SceneObject::Create("PageOpener")->AddComponent<ClickOnColorBook>();
    engine::Ref<ClickOnColorBook> openerRef(opener);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const SavedPicture& saved = pictures[i];
        engine::Button* tile = AddButton(content, "PictureTile" + std::to_string(i + 1), "", Palette::White, kTile);
        SceneObject* iconObject = AddUiObject(&tile->GetSceneObject(), "Icon");
        Stretch(iconObject, 10);
        auto* icon = iconObject->AddComponent<engine::RawImage>();
        icon->texture = engine::ImageCodec::LoadFile(SaveCamera::IconPath(*saved.page));
        icon->raycastTarget = false;
        // The record is copied into the handler, since the vector it comes from ends with this
        // function.
        tile->onClick.AddListener([detail, saved, openerRef] {
            if (!detail->panel) return;
            detail->panel->SetActive(true);
            auto picture = SaveCamera::LoadSavedPicture(*saved.page);
            // Set even when loading gave null, so that the picture of the tile tapped before is
            // not left on the card.
            detail->picture->texture = picture;
            // The picture keeps its shape inside its area.
            if (picture && picture->GetHeight() > 0) {
                const float aspect = static_cast<float>(picture->GetWidth()) / picture->GetHeight();
                // Fits by height unless that makes it too wide. A 4:3 picture gets 420 * 4 / 3 =
                // 560 by 420; a 3:1 picture would need 1260, so it is held at 900 and becomes 300
                // high.
                const float w = std::min(kPictureArea.x, kPictureArea.y * aspect);
                detail->picture->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta = {w, w / aspect};
            }
            detail->controls->SetSource(MyPictures::ReplayOf(saved));
            // The button is shared between pictures. Without this, one press would also run the
            // actions left by tiles tapped earlier.
            detail->carryOn->onClick.RemoveAllListeners();
            detail->carryOn->onClick.AddListener([saved, openerRef] {
                ClickOnColorBook* open = openerRef.Get();
                // A second press while a page is already opening is ignored, before SelectPage can
                // change the choice.
                if (open == nullptr || ClickOnColorBook::IsOpening()) return;
                const ClickOnColorBook::Choice choice = ClickOnColorBook::SelectPage(saved.item);
                // An empty scene name means there is nothing to open, and the panel simply stays
                // as it is.
                if (!choice.scene.empty()) open->StartTask(open->DownloadImagesAndLoadScene(choice.scene, choice.images));
            });
        });
    }

    std::vector<AudioComponent> sounds = CommonSounds();
    sounds.push_back(BackgroundMusic(BuiltInMusic("MenuMusic"), 0.5f));
    AddSceneAudio(std::move(sounds));
    canvas->SetActive(true);
}

}  // namespace

void RegisterMyPicturesScene() {
    engine::SceneManager::RegisterScene("MyPictures", [](engine::Scene&) { BuildMyPictures(); });
}

}  // namespace wobblo::scenes
