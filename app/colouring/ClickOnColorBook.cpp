/*
 * Takes a tapped catalogue tile to its painting scene. OnClick lets SelectPage describe the page
 * in the shared KitState and name the scene and pictures, then shows an advertisement if one
 * applies, downloads the pictures, checks them and asks the scene loader for the scene. _opening
 * marks the whole stretch, so further taps are ignored meanwhile; a failure or the tile's
 * disappearance clears it through Abandon. Callbacks hold a Ref to this object and do nothing for
 * it once it is gone.
 */
#include "app/colouring/ClickOnColorBook.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/colouring/ColoringBookData.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/colouring/PageImageCheck.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UISceneLoader.hpp"
#include "engine/core/Log.hpp"
#include "kit/AdvancedPageConfig.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/KitState.hpp"

namespace wobblo {

namespace {

std::string UniqueIdOf(const std::string& url) { return FileManager::GetFileId(url); }

// A page with a single picture, painted on at a fixed 1024 by 576. It is named after the
// thumbnail, whereas a page with both pictures is named after its outline.
std::shared_ptr<kit::BlankPageConfig> BlankPage(const std::string& startImage, const std::string& thumbnail) {
    auto page = std::make_shared<kit::BlankPageConfig>();
    page->startImagePath = startImage;
    page->size = {1024, 576};
    page->SetName(UniqueIdOf(thumbnail));
    return page;
}

// A record without an entry for music counts as music off.
bool MusicOn() {
    auto& toggles = LocalDataManager::SaveData().AudioLayerToggle;
    auto it = toggles.find(EAudioLayer::Music);
    return it != toggles.end() && it->second;
}

// Switching a layer is a change of the record followed by the voice-over fetch, which rebuilds
// the audio layers; the activity loader covers the fetch.
void SwitchMusic(bool on) {
    LocalDataManager::SaveData().AudioLayerToggle[EAudioLayer::Music] = on;
    UILoader::StartShared();
    // Both callbacks take the loader down, so it does not stay up whichever outcome the fetch
    // reports.
    ColoringSeams::CallFetchLocalizedAudio([] { UILoader::ForceStopShared(); }, [] { UILoader::ForceStopShared(); });
}

}  // namespace

bool ClickOnColorBook::IsOpening() { return static_cast<bool>(_opening); }

void ClickOnColorBook::PrepareSelectedPage() {
    // Only pages of this kind have regions to prepare; for a blank page or no page at all this
    // does nothing.
    auto* page = dynamic_cast<kit::AdvancedPageConfig*>(kit::KitState::selectedPage.get());
    if (page == nullptr) return;
    // The size as the canvas reckons it.
    const engine::Vector2 size = page->GetSize();
    // Rounds to whole pixels and keeps each side at least 1: 1023.6 becomes 1024, and 0.3 rounds
    // to 0 and is raised to 1.
    page->PrepareRegions(std::max(1, static_cast<int>(std::lround(size.x))), std::max(1, static_cast<int>(std::lround(size.y))));
}

// An empty scene in the result means there is nothing to open: the item's data could not be read,
// or it names neither picture. KitState is not written in those cases.
ClickOnColorBook::Choice ClickOnColorBook::SelectPage(const Item& item) {
    Choice choice;
    std::optional<GameData::ColoringBookData> data = GameData::ColoringBookData::FromJson(item.Data);
    if (!data) return choice;
    UseFileCacheForPageImages();
    const bool hasOutline = !data->Outline.empty();
    const bool hasRegion = !data->Region.empty();
    if (!hasOutline && !hasRegion) return choice;
    kit::KitState::thumbnailId = UniqueIdOf(item.Thumbnail);
    // A region alone becomes the start image of a blank page, painted in neon mode in the
    // colouring scene.
    if (hasRegion && !hasOutline) {
        kit::KitState::selectedPage = BlankPage(data->Region, item.Thumbnail);
        kit::KitState::neonMode = true;
        kit::KitState::advancedEraser = true;
        choice.scene = EnumeratorExtensions::GetDescription(EScenes::ColoringActivity);
        choice.images = {data->Region};
    } else if (hasOutline && !hasRegion) {
        // An outline alone becomes the start image of a blank page for the selfie scene.
        kit::KitState::selectedPage = BlankPage(data->Outline, item.Thumbnail);
        kit::KitState::selfieMode = true;
        kit::KitState::advancedEraser = true;
        choice.scene = EnumeratorExtensions::GetDescription(EScenes::SelfieActivity);
        choice.images = {data->Outline};
    } else {
        auto page = std::make_shared<WobbloColoringConfig>();
        page->outlinePath = data->Outline;
        page->RegionPath = data->Region;
        page->IconPath = item.Thumbnail;
        page->SetName(UniqueIdOf(data->Outline));
        // The same id as KitState::thumbnailId, since both come from the item's thumbnail.
        page->iconId = UniqueIdOf(item.Thumbnail);
        SaveCamera::AdoptLegacyFiles(data->Outline, item.Thumbnail);
        kit::KitState::selectedPage = page;
        choice.scene = EnumeratorExtensions::GetDescription(EScenes::ColoringActivity);
        choice.images = {data->Outline, data->Region, item.Thumbnail};
    }
    return choice;
}

void ClickOnColorBook::OnClick(CategorySystemInfo&, ThumbnailHelper& clickedOn) {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing, so a wrongly filled tile ends in the log.
    const Item* item = std::any_cast<Item>(&clickedOn.Data);
    if (item == nullptr) {
        engine::Log::Error("a colouring page tile must hold an item");
        return;
    }
    if (IsOpening()) return;
    // A page without pictures has nothing to open: the tap ends here, before any advertisement.
    Choice choice = SelectPage(*item);
    if (choice.scene.empty()) return;
    // Set before the advertisement, so taps made while it shows cannot start a second page.
    _opening = this;
    _sceneRequested = false;
    _tappedTile = &clickedOn;

    LogAnalytics(item->Name, item->UID);
    BannerAdsManager::Instance().DestroyBannerAd();
    // Remembered so that the callback switches music back on only for a user who had it on.
    const bool musicWasOn = MusicOn();
    if (musicWasOn) SwitchMusic(false);
    engine::Ref<ClickOnColorBook> self(this);
    AdsManager::Instance().ShowAdIfApplicable([self, musicWasOn, choice = std::move(choice)] {
        // Comes before the check on self: the music setting is stored in the save data and has to
        // be restored even if this object has gone.
        if (musicWasOn) SwitchMusic(true);
        if (!self) return;
        self->StartTask(self->DownloadImagesAndLoadScene(choice.scene, choice.images));
    });
}

void ClickOnColorBook::LogAnalytics(const std::string& drawingCategory, const std::string& drawingUID) {
    ColoringSeams::CallAddToDrawCount();
    ColoringSeams::CallLogDrawingCategory(drawingCategory);
    ColoringSeams::CallIncrementDrawingCount(drawingUID);
}

// The arguments are taken by value because the coroutine goes on after its first wait, when
// references to the caller's strings might no longer hold.
engine::Task ClickOnColorBook::DownloadImagesAndLoadScene(std::string sceneToLoad, std::vector<std::string> urlStrings) {
    UILoader::StartShared();
    co_await engine::WaitForSeconds(0.1f);
    engine::Ref<ClickOnColorBook> self(this);
    FileManager::Instance().GetImage(
        [self, sceneToLoad, urlStrings](const std::optional<ImageList>&) {
            if (self) self->OnImagesCached(sceneToLoad, urlStrings);
        },
        this,
        [self] {
            if (self) self->OnImagesFailed();
        },
        [self](float percent) {
            // The loader's card and the tapped tile show the download as every tile does: a ring fills up.
            UILoader::ShowSharedProgress(percent / 100);
            if (!self || !self->_tappedTile) return;
            // Has to precede ShowProgress, which draws no ring for a tile that is not marked as
            // downloading.
            self->_tappedTile->IsDownloading = true;
            self->_tappedTile->ShowProgress(percent);
        },
        false, urlStrings);
}

void ClickOnColorBook::OnImagesCached(const std::string& sceneToLoad, const std::vector<std::string>& urls) {
    UILoader::ForceStopShared();
    // Outline and region lead the list; a page that names only one has it first.
    const auto* page = dynamic_cast<WobbloColoringConfig*>(kit::KitState::selectedPage.get());
    // For a page with one picture the mode decides its role: in neon mode urls.front() is the
    // region and the outline is empty, otherwise it is the outline and the region is empty. The
    // list is never empty here, because SelectPage fills it whenever it names a scene.
    const std::string outline = page != nullptr ? page->outlinePath : (kit::KitState::neonMode ? "" : urls.front());
    const std::string region = page != nullptr ? page->RegionPath : (kit::KitState::neonMode ? urls.front() : "");
    if (std::optional<std::string> fault = CheckPageImages(outline, region)) {
        engine::Log::Warning("the page cannot be opened: " + *fault);
        // Pictures that arrived but fail the check end like a failed download: loader down,
        // opening given up, message shown.
        OnImagesFailed();
        return;
    }
    UISceneLoader_Coloring* loader = UISceneLoader_Coloring::Instance();
    if (loader == nullptr) {
        engine::Log::Error("no scene loader to open " + sceneToLoad);
        Abandon();
        return;
    }
    // Set before the scene is requested, so that when the change of scene disables this object,
    // OnDisable leaves the loader alone.
    _sceneRequested = true;
    PrepareSelectedPage();
    loader->LoadScene(sceneToLoad, true);
}

void ClickOnColorBook::OnImagesFailed() {
    UILoader::ForceStopShared();
    // The opening is given up before the message appears, so another page can be chosen
    // afterwards.
    Abandon();
    if (UIPopupBox* box = UIPopupBox::Instance()) box->SetDataOk(FailureText, {}, EDialogBoxSizes::Medium_Landscape, false);
}

void ClickOnColorBook::Abandon() {
    // Only the object that started the opening may clear it; a late failure from another one
    // leaves the current opening in force.
    if (_opening.Get() == this) _opening = nullptr;
}

// An object that is not the opener returns at once, as the shared loader may be covering another
// page's download.
void ClickOnColorBook::OnDisable() {
    // The tile went away (its level closed) before its page was handed to the scene loader: the
    // loader it started must not stay up, and another page may be opened.
    if (_opening.Get() != this || _sceneRequested) return;
    FileManager::RemoveReference(this, nullptr);
    UILoader::ForceStopShared();
    Abandon();
}

}  // namespace wobblo
