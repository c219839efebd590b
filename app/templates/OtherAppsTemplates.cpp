// Our studio's other apps, in a band along the bottom of the settings screen: a row of big icon
// tiles and one wide card that cycles through the same apps. The tiles ask a grown-up through the
// gate before the store opens; the card sits inside the settings, which only open through it.
// Until the apps' catalogue has arrived once, the band says where they will be instead of
// showing empty frames.
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ContentType.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/content/UIRemoteImage.hpp"
#include "app/parent/OtherAppLinks.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIViewController.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr Vector2 kAppTile{232, 216};
constexpr float kIcon = 140;
// The cards are drawn at 480 by 270 and shown a little smaller.
constexpr Vector2 kCard{440, 248};
constexpr float kCardFrame = 24;

// An app's tile: its icon on a grape card with the name under it, the whole card one button.
engine::Template AppTileTemplate() {
    return engine::Template("AppTile", [](SceneObject& cell) {
        cell.AddComponent<engine::RectTransform>()->sizeDelta = kAppTile;
        auto* helper = cell.AddComponent<ThumbnailHelper>();
        engine::Image* card = AddBox(&cell, "Card", Palette::Grape, 40);
        Stretch(&card->GetSceneObject());
        auto* button = cell.AddComponent<engine::Button>();
        button->targetGraphic = card;

        SceneObject* iconObject = AddUiObject(&cell, "AppIcon");
        Place(iconObject, {0.5f, 1}, {0.5f, 1}, {0, -12}, {kIcon, kIcon}, {0.5f, 1});
        auto* icon = iconObject->AddComponent<engine::RawImage>();
        icon->raycastTarget = false;
        auto* remote = iconObject->AddComponent<UIRemoteImage>();
        remote->image = icon;
        remote->isLoadOnRecieveUrl = true;
        helper->ThumbnailImage = remote;

        engine::Text* title = AddLabel(&cell, "Title", "", 32, Palette::White);
        title->bold = true;
        title->wrap = false;
        title->bestFit = true;
        title->minFontSize = 16;
        title->raycastTarget = false;
        Place(&title->GetSceneObject(), {0, 0}, {1, 0}, {0, 6}, {-20, 56}, {0.5f, 0});
        helper->TitleText = title;
    });
}

// The cycling card on a sun frame; its picture starts clear and fades in with the first app.
OtherAppButtonImageSwitch* AddAppSwitch(SceneObject* band, CategorySystemInfo* catalogue) {
    engine::Image* frame = AddBox(band, "MoreAppsCard", Palette::Sun, 36);
    Place(&frame->GetSceneObject(), {1, 0.5f}, {1, 0.5f}, {-16, 0}, {kCard.x + kCardFrame, kCard.y + kCardFrame}, {1, 0.5f});
    SceneObject* object = AddUiObject(&frame->GetSceneObject(), "OtherAppButton");
    Centre(object, {0, 0}, kCard);
    auto* picture = object->AddComponent<engine::RawImage>();
    picture->color.a = 0;
    auto* remote = object->AddComponent<UIRemoteImage>();
    remote->image = picture;
    remote->isLoadOnRecieveUrl = true;
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = picture;
    auto* cycling = object->AddComponent<OtherAppButtonImageSwitch>();
    cycling->CategoryTransform = &catalogue->GetSceneObject();
    engine::Ref<OtherAppButtonImageSwitch> self(cycling);
    button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
    return cycling;
}

}  // namespace

UIPanel* AddMoreApps(SceneObject* screen, Vector2 topLeft, Vector2 size) {
    engine::Image* band = AddBox(screen, "MoreAppPanel", Palette::White, Metrics::BoxRadius);
    SceneObject* object = &band->GetSceneObject();
    Place(object, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
    object->SetActive(false);
    auto* panel = object->AddComponent<UIPanel>();

    engine::Text* heading = AddLabel(object, "Heading", Tagged("MoreApps"), 44, Palette::Grape,
                                     engine::TextAnchor::MiddleLeft);
    heading->bold = true;
    Place(&heading->GetSceneObject(), {0, 1}, {0, 1}, {36, -8}, {900, 60}, {0, 1});

    // What a grown-up reads before the apps' catalogue has ever arrived.
    engine::Text* waiting = AddLabel(object, "MoreAppsWaiting",
                                     Tagged("MoreAppsWaiting"), 40, Palette::Ink);
    Place(&waiting->GetSceneObject(), {0, 0}, {1, 1}, {0, -20}, {-80, -80});

    // The row fills the band left of the card, below the heading.
    UIScrollable* row = AddTileRow(object);
    constexpr float left = 30, right = kCard.x + kCardFrame + 16 + 34, top = 66, bottom = 14;
    Place(&row->GetSceneObject(), {0, 0}, {1, 1}, {(left - right) / 2, (bottom - top) / 2}, {-(left + right), -(top + bottom)});
    row->GetSceneObject().GetComponentInChildren<engine::HorizontalLayoutGroup>(true)->spacing = 24;
    panel->ContentHolder = row;
    row->GetSceneObject().SetActive(false);

    // The other-apps catalogue is a hierarchy of its own: the colouring catalogue already sits on
    // the root of the menu's, and the tiles and the card find their catalogue on their root.
    SceneObject* root = SceneObject::Create("OtherAppsCatalogue");
    root->SetActive(false);
    auto* catalogue = root->AddComponent<CategorySystemInfo>();
    catalogue->ConfigDataName = "OtherAppsData";
    catalogue->ContainsOnlyItems = true;
    catalogue->ItemPosFromJson = true;
    catalogue->CategoryContent = panel;
    catalogue->ItemTemplate = AppTileTemplate();
    catalogue->SupportedContentTypes = {ContentType{.Name = "OtherApp", .ActionOnClick = ComponentType::Of<ClickOnAppLinks>()}};
    root->AddComponent<OtherAppPopulateOverride>();

    OtherAppButtonImageSwitch* cycling = AddAppSwitch(object, catalogue);
    SceneObject* card = cycling->GetSceneObject().GetParent();
    card->SetActive(false);
    engine::Ref<SceneObject> rowRef(&row->GetSceneObject()), cardRef(card), waitingRef(&waiting->GetSceneObject());
    catalogue->CallBackOnInitialize.AddListener([rowRef, cardRef, waitingRef] {
        for (const engine::Ref<SceneObject>& shown : {rowRef, cardRef})
            if (shown) shown->SetActive(true);
        if (waitingRef) waitingRef->SetActive(false);
    });
    engine::Ref<OtherAppButtonImageSwitch> cyclingRef(cycling);
    catalogue->CallBackOnInitialize.AddListener([cyclingRef] {
        if (cyclingRef) cyclingRef->StartSwitching();
    });
    // The band is the catalogue's base view, so filling it neither pushes it again nor shows the loader.
    root->AddComponent<UIViewController>()->Activate(panel, UIType::BaseView);
    object->SetActive(true);
    root->SetActive(true);
    return panel;
}

}  // namespace wobblo::scenes
