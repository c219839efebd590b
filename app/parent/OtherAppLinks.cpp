/*
 * Shows other apps as tiles or as one cycling button and opens their store links. The populate
 * override turns catalogue nodes into tiles whose taps go to CategorySystemInfo, while
 * ClickOnAppLinks takes the link from a tapped tile and puts the parental gate before it. The
 * button works on its own: StartSwitching picks a random start and begins an endless cycle,
 * SwitchApp sets the picture and activeLink together, and OnClick opens the current link.
 */
#include "app/parent/OtherAppLinks.hpp"

#include <any>
#include <random>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/content/UIRemoteImage.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/parent/OtherAppData.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/RawImage.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

void OtherAppPopulateOverride::OverridevoidCreateAndFill(UIPanel& panelContainer, const engine::Template& thumbnailTemplate,
                                                         const LevelNodeList& jData, bool containsOnlyItems) {
    // The base version runs first, so the settings made on the list below come last.
    CategoryPopulateOverride::OverridevoidCreateAndFill(panelContainer, thumbnailTemplate, jData, containsOnlyItems);
    UIScrollable* list = panelContainer.ContentHolder.Get();
    if (list == nullptr) return;
    engine::Ref<OtherAppPopulateOverride> self(this);
    list->SetTemplate(thumbnailTemplate);
    list->SetData(LevelNodeList(jData));
    list->SetFunction([self](const ListData& collection, int index, engine::SceneObject& cell) {
        if (!self) return;
        const Json& node = collection.As<LevelNodeList>().at(static_cast<std::size_t>(index));
        if (!node.is_object() || !node.contains("Data")) return;
        std::optional<Item> item = Item::FromJson(node);
        ThumbnailHelper* tile = cell.GetComponent<ThumbnailHelper>();
        CategorySystemInfo* info = self->CategoryInfo();
        if (!item || tile == nullptr || info == nullptr) return;
        // A missing payload still gives a tile, with the item's name and an empty picture address.
        const std::optional<GameData::OtherAppData> app = GameData::OtherAppData::From(item->Data);
        tile->SetContentType(ThumbnailTypes::Item, item->ContentType);
        engine::Ref<CategorySystemInfo> infoRef(info);
        engine::Ref<ThumbnailHelper> tileRef(tile);
        // The callbacks run later, so they hold copies of the item and the node, and refs that are
        // checked again before use.
        tile->SetDetails(
            item->Name, app ? app->AppImage : std::string(),
            [infoRef, tileRef, item = *item] {
                if (infoRef && tileRef) infoRef->OnInitialize(item, *tileRef);
            },
            [infoRef, tileRef, node] {
                if (infoRef && tileRef) infoRef->OnClick(node, tileRef.Get());
            });
    });
    list->Initialize();
}

void ClickOnAppLinks::OnClick(CategorySystemInfo&, ThumbnailHelper& clickedOn) {
    const Item& item = std::any_cast<const Item&>(clickedOn.Data);
    const std::optional<GameData::OtherAppData> app = GameData::OtherAppData::From(item.Data);
    // The Google Play link is the one used; without it the tap is ignored and the gate does not
    // come up.
    const std::string link = app ? app->GooglePlayLink : std::string();
    if (link.empty()) return;
    // The link is copied into the callback, which runs only after the gate has been passed.
    ParentalLockSystem::PassGate([link] { engine::Application::OpenURL(link); });
}

UIRemoteImage* OtherAppButtonImageSwitch::RemoteImage() {
    if (!_remoteImage) _remoteImage = GetComponent<UIRemoteImage>();
    return _remoteImage.Get();
}

CategorySystemInfo* OtherAppButtonImageSwitch::CategoryInfo() {
    if (!_categoryInfo) {
        engine::SceneObject* root =
            CategoryTransform ? CategoryTransform->GetRoot() : GetSceneObject().GetRoot();
        _categoryInfo = root->GetComponent<CategorySystemInfo>();
    }
    return _categoryInfo.Get();
}

void OtherAppButtonImageSwitch::StartSwitching() {
    CategorySystemInfo* info = CategoryInfo();
    // An empty catalogue has nothing to show; the button keeps its picture and opens nothing.
    if (info == nullptr || info->AllItems.empty()) return;
    // Both bounds are inclusive: 5 items give 0 to 4. An empty list would give an upper bound of
    // -1, which the check above rules out.
    std::uniform_int_distribution<int> start(0, static_cast<int>(info->AllItems.size()) - 1);
    index = start(EnumeratorExtensions::Random());
    engine::Ref<OtherAppButtonImageSwitch> self(this);
    engine::tween::Sequence cycle = engine::tween::NewSequence();
    // The switch comes first in the cycle, so the new picture is requested before the fade in.
    cycle.AppendCallback([self] {
        if (self) self->SwitchApp();
    });
    if (UIRemoteImage* remote = RemoteImage(); remote != nullptr && remote->DynamicImage() != nullptr) {
        engine::RawImage& picture = *remote->DynamicImage();
        cycle.Append(engine::tween::Fade(picture, 1, 1)).AppendInterval(SwitchInterval).Append(engine::tween::Fade(picture, 0, 0.6f));
    } else {
        // Keeps the length of the fading cycle: 1 + 30 + 0.6 = 31.6 seconds with the default
        // SwitchInterval.
        cycle.AppendInterval(1 + SwitchInterval + 0.6f);
    }
    // A count of -1 loops without end; calling StartSwitching again would start a second cycle
    // beside this one.
    cycle.SetLoops(-1, engine::tween::LoopType::Restart).SetAutoKill(false).SetTarget(*this);
}

void OtherAppButtonImageSwitch::SwitchApp() {
    CategorySystemInfo* info = CategoryInfo();
    if (info == nullptr || info->AllItems.empty()) return;
    const Item& item = EnumeratorExtensions::JumpBy(info->AllItems, index, 1, index);
    const std::optional<GameData::OtherAppData> app = GameData::OtherAppData::From(item.Data);
    if (UIRemoteImage* remote = RemoteImage()) remote->SetImageURL(item.Thumbnail);
    // Replaced even when empty, so a tap cannot open the link of the app shown before.
    activeLink = app ? app->GooglePlayLink : std::string();
}

void OtherAppButtonImageSwitch::OnClick() {
    // The button sits inside the settings, already behind the gate.
    if (!activeLink.empty()) engine::Application::OpenURL(activeLink);
}

void ParentDetails::OnCreate() { _tHelper = GetComponent<ThumbnailHelper>(); }

void ParentDetails::OnEnable() {
    CategorySystemInfo* info = CategoryInfo();
    // Without a current category the header keeps what it showed before.
    if (!_tHelper || info == nullptr || !info->CurrentParent) return;
    _tHelper->SetDetails(info->CurrentParent->Name, info->CurrentParent->Thumbnail, {}, {});
}

}  // namespace wobblo
