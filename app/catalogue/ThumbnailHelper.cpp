/*
 * Drives the look of a tile and guards its taps. SetDetails installs listeners that lead to OnTap,
 * which runs the bound action and then blocks further taps through _alreadyClicked until
 * ResetClick or the next SetThumbnailState clears it. The progress ring's active state doubles as
 * the sign of a running download: ShowProgress switches it on, and ResetClick keeps the block
 * while it shows. Scene parts are optional, so a tile without some icon or image skips that step.
 */
#include "app/catalogue/ThumbnailHelper.hpp"

#include "app/localization/LocalizedText.hpp"
#include "app/audio/AudioController.hpp"

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/content/FileManager.hpp"
#include "app/content/UIRemoteImage.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// Switches the component's whole scene object, not the component alone, so children of the icon go
// with it.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->GetSceneObject().SetActive(shown);
}
}  // namespace

void ThumbnailHelper::OnCreate() {
    SetShown(FavToggle, false);
    // The status group starts transparent with its icons hidden, so nothing about the download
    // shows until SetThumbnailState has chosen an icon and faded the group in.
    if (LoaderGroup) {
        LoaderGroup->alpha = 0;
        SetShown(PlayIcon, false);
        SetShown(DownloadIcon, false);
        SetShown(LoaderImage, false);
    }
    SetShown(ContentTypeIcon, false);
}

// Found on the first call and then kept. While the reference is empty each call looks again, so a
// tile created before the system is reachable can still find it later.
CategorySystemInfo* ThumbnailHelper::CategorySystem() {
    if (!_categorySystemInfo) _categorySystemInfo = GetSceneObject().GetRoot()->GetComponent<CategorySystemInfo>();
    return _categorySystemInfo.Get();
}

void ThumbnailHelper::SetThumbnailType(ThumbnailTypes value) {
    _thumbnailType = value;
    switch (value) {
        case ThumbnailTypes::Category: SetTitleColor(CategoryTitleColor); break;
        case ThumbnailTypes::Item:
        case ThumbnailTypes::ItemMinimal: SetTitleColor(ItemTitleColor); break;
    }
}

// The name is stored even when there is no icon or no category system to show it; among supported
// types with the same name the first one supplies the picture.
void ThumbnailHelper::SetContentTypeName(const std::string& value) {
    _contentTypeName = value;
    if (!ContentTypeIcon) return;
    CategorySystemInfo* system = CategorySystem();
    if (system == nullptr) return;
    for (const ContentType& type : system->SupportedContentTypes) {
        if (type.Name != value) continue;
        ContentTypeIcon->sprite = type.Icon;
        ContentTypeIcon->GetSceneObject().SetActive(true);
        return;
    }
}

void ThumbnailHelper::SetContentType(ThumbnailTypes thumbType, const std::string& contentTypeName) {
    SetThumbnailType(thumbType);
    SetContentTypeName(contentTypeName);
    // Kind and name are already set here, so a tile without both frame halves still gets its title
    // colour and icon. The two halves share one sprite, and the last entry in Frames for the kind
    // wins.
    if (!FrameR || !FrameL) return;
    for (const ThumbnailFrameDetail& frame : Frames) {
        if (frame.ThumbnailType != thumbType) continue;
        FrameR->sprite = frame.FrameSprite;
        FrameL->sprite = frame.FrameSprite;
    }
}

void ThumbnailHelper::SetDetails(const std::string& thumbnailName, const std::string& thumbnailUrl,
                                 const std::function<void()>& onInitAction, std::function<void()> onClick) {
    if (onInitAction) onInitAction();
    if (TitleText) TitleText->SetText(ContentText(thumbnailName));
    if (ThumbnailImage) ThumbnailImage->SetImageURL(thumbnailUrl);

    if (auto* button = GetComponent<engine::Button>()) {
        // Tiles are bound again and again: a listener left from the previous record would run that
        // record's action along with the new one.
        button->onClick.RemoveAllListeners();
        // The reset outlives a tile that opens another scene, so it runs on the file manager,
        // which lives for the whole run.
        button->onClick.AddListener([this, onClick] { OnTap(onClick, FileManager::Instance()); });
        return;
    }
    // Reached only by tiles without a button. The toggle joins the group on the category system's
    // object, and only switching on counts as a tap. The reset runs on the tile itself here.
    if (auto* toggle = GetComponent<engine::Toggle>()) {
        toggle->onValueChanged.RemoveAllListeners();
        CategorySystemInfo* system = CategorySystem();
        if (system != nullptr)
            if (auto* group = system->GetComponent<engine::ToggleGroup>()) toggle->SetGroup(group);
        toggle->onValueChanged.AddListener([this, onClick](bool isOn) {
            if (isOn) OnTap(onClick, *this);
        });
    }
}

void ThumbnailHelper::OnTap(const std::function<void()>& onClick, engine::Component& resetRunner) {
    if (_alreadyClicked) return;
    PlaySound("OnClick");
    if (onClick) onClick();
    // Set after the action on purpose of order: if onClick binds the tile again, SetThumbnailState
    // clears the flag, and this line still blocks a second tap until the reset.
    _alreadyClicked = true;
    resetRunner.StartTask(ResetClick(ClickResetTime));
}

engine::Task ThumbnailHelper::ResetClick(float time) {
    // The task may run on another object than the tile, which can be gone by the end of the wait.
    engine::Ref<ThumbnailHelper> self(this);
    co_await engine::WaitForSeconds(time);
    if (!self) co_return;
    // A visible ring means the download is still running, so the tile stays blocked;
    // SetThumbnailState lifts the block when it sets the new state.
    if (self->LoaderImage && self->RingShowing()) co_return;
    self->_alreadyClicked = false;
}

void ThumbnailHelper::PlaySound(const std::string& tag) {
    CategorySystemInfo* system = CategorySystem();
    if (system != nullptr && system->AudioController) system->AudioController->TriggerAudio(tag);
}

bool ThumbnailHelper::RingShowing() const { return LoaderImage && LoaderImage->GetSceneObject().IsActiveSelf(); }

bool ThumbnailHelper::DownloadsAllowed() const { return LocalDataManager::SaveData().AllowDownload; }

void ThumbnailHelper::SetThumbnailState(bool isDownloaded, bool resetFavoriteButton, bool isFavorite,
                                        std::function<void(bool)> onFavoriteToggle) {
    _isDownloaded = isDownloaded;
    // Without a loader group only the flag above is kept, which SetFreeContent reads.
    if (!LoaderGroup) return;
    // Starts after 0.3 s and takes 0.5 s, so the group is fully visible 0.8 s after the call.
    engine::tween::Fade(*LoaderGroup, 1, 0.5f).SetDelay(0.3f);
    if (LoaderImage) {
        LoaderImage->fillAmount = 0;
        SetShown(LoaderImage, false);
    }
    // With downloads switched off the play icon shows whatever isDownloaded says, and no
    // completion event is sent.
    if (!DownloadsAllowed()) {
        SetShown(LoaderImage, false);
        SetShown(PlayIcon, true);
    } else if (isDownloaded) {
        SetShown(PlayIcon, true);
        SetShown(DownloadIcon, false);
        // Sent on each call for a downloaded record, also when the tile never showed a download,
        // so listeners must bear repeats.
        OnDownloadCompleted.Invoke();
        IfDownloading.Invoke(false);
    } else {
        SetShown(PlayIcon, false);
        SetShown(DownloadIcon, true);
    }
    if (FavToggle && resetFavoriteButton) {
        FavToggle->onValueChanged.RemoveAllListeners();
        // Shows the stored favourite without notifying; a notification would look like a tap by
        // the user.
        FavToggle->SetIsOnWithoutNotify(isFavorite);
        FavToggle->onValueChanged.AddListener([this, onFavoriteToggle = std::move(onFavoriteToggle)](bool isOn) {
            if (onFavoriteToggle) onFavoriteToggle(isOn);
            PlaySound("OnArrow");
        });
        SetShown(FavToggle, true);
    }
    _alreadyClicked = false;
}

void ThumbnailHelper::ShowProgress(float progress) {
    // IsDownloading must be set by the caller before the first progress report; otherwise
    // listeners are told that nothing is loading and the ring stays as it was.
    if (!IsDownloading) {
        IfDownloading.Invoke(false);
        return;
    }
    if (LoaderImage) {
        // A hidden ring marks the first report of a download, so the start events go out once and
        // later reports only move the ring.
        if (!RingShowing()) {
            SetShown(LoaderImage, true);
            SetShown(DownloadIcon, false);
            OnDownloadStarts.Invoke();
            IfDownloading.Invoke(true);
        }
        // The ring and the listeners take a fraction: 45 percent becomes 0.45.
        const float fraction = progress / 100;
        LoaderImage->fillAmount = fraction;
        Downloading.Invoke(fraction);
    }
    _alreadyClicked = true;
}

void ThumbnailHelper::SetFreeContent(bool isFree) {
    // Tiles are only ever put in their available state; there is no locked look.
    if (!isFree) return;
    // Relies on the flag from SetThumbnailState, which therefore has to run first for the icon to
    // fit the record.
    if (!DownloadsAllowed() || _isDownloaded) {
        SetShown(PlayIcon, true);
    } else {
        SetShown(PlayIcon, false);
        SetShown(DownloadIcon, true);
    }
    SetShown(LoaderImage, false);
}

void ThumbnailHelper::SetHighlighted(bool value) {
    if (HighlightImage) HighlightImage->sprite = value ? Sprites.ActiveSprite : Sprites.DeactiveSprite;
}

void ThumbnailHelper::SetTitleColor(engine::Color color) {
    if (TitleText) TitleText->color = color;
}

}  // namespace wobblo
