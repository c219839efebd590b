#include "app/colouring/SaveCamera.hpp"

#include <set>

#include "app/colouring/PictureSaveStatus.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"
#include "app/content/FileManager.hpp"
#include "app/content/FileUrl.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Task.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"
#include "kit/PageConfig.hpp"
#include "kit/StrokeLogWriter.hpp"

namespace wobblo {

namespace fs = std::filesystem;

std::shared_ptr<engine::Texture> SaveCamera::CurrentSave() {
    std::lock_guard lock(_currentMutex);
    return _currentSave;
}

void SaveCamera::SetCurrentSave(std::shared_ptr<engine::Texture> icon) {
    std::lock_guard lock(_currentMutex);
    _currentSave = std::move(icon);
}

fs::path SaveCamera::ImageFolder() { return Utilities::SavePath() / "Image"; }

fs::path SaveCamera::PicturePath(const kit::PageConfig& page) {
    const fs::path path = ImageFolder() / (page.uniqueId + ".jpg");
    // The file cache keeps downloads in the same folder: a JPEG outline named by the same id
    // would be overwritten by the painting, and the page would lose its lines for good.
    if (const auto* coloring = dynamic_cast<const WobbloColoringConfig*>(&page)) {
        if (!coloring->outlinePath.empty() && FileManager::GetFilePath(coloring->outlinePath) == path)
            return ImageFolder() / (page.uniqueId + ".painting.jpg");
    }
    return path;
}

void SaveCamera::AdoptLegacyFiles(std::string_view outlineUrl, std::string_view thumbnailUrl) {
    const fs::path folder = ImageFolder();
    for (std::string_view suffix : {".jpg", ".strokes", ".painting.jpg", ".painting.strokes"})
        AdoptLegacyName(folder, outlineUrl, suffix);
    AdoptLegacyName(folder, thumbnailUrl, ".jpg");
}

fs::path SaveCamera::IconPath(const kit::PageConfig& page) {
    return ImageFolder() / ((page.iconId.empty() ? page.uniqueId : page.iconId) + ".jpg");
}

std::shared_ptr<engine::Texture> SaveCamera::LoadSavedPicture(const kit::PageConfig& page) {
    if (page.uniqueId.empty()) return nullptr;
    // A painting that could not be written is newer than its file.
    if (auto unsaved = PictureSaveStatus::Unsaved(page.uniqueId)) return unsaved;
    const fs::path path = PicturePath(page);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    std::shared_ptr<engine::Texture> picture;
    if (auto bytes = engine::AtomicFile::Read(path)) picture = engine::ImageCodec::Decode(*bytes);
    if (!picture) {
        // Said once per file and run: the page opens clean each time, the log stays readable.
        static std::set<std::string> reported;
        if (reported.insert(path.string()).second)
            engine::Log::Warning("the saved picture " + path.string() + " does not decode; the page starts clean");
    }
    return picture;
}

fs::path SaveCamera::LogPath(const kit::PageConfig& page) {
    fs::path path = PicturePath(page);
    return path.replace_extension(".strokes");
}

std::vector<kit::StepPtr> SaveCamera::LoadSavedLog(const kit::PageConfig& page) {
    if (page.uniqueId.empty()) return {};
    const auto picture = engine::AtomicFile::Read(PicturePath(page));
    if (!picture) return {};
    return kit::StrokeLogWriter::Load(LogPath(page), *picture).steps;
}

void SaveCamera::OnCreate() { _saver = std::make_unique<kit::PictureSaver>(); }

// Whatever is still waiting is written before the screen goes: the child's last stroke counts.
void SaveCamera::OnDestroy() {
    _saver.reset();
    _gallerySaver.reset();
}

void SaveCamera::WaitForSaves() {
    if (_saver) _saver->WaitIdle();
    if (_gallerySaver) _gallerySaver->WaitIdle();
}

SaveCamera* SaveCamera::AttachTo(kit::CanvasController& canvas) {
    auto* camera = canvas.GetSceneObject().AddComponent<SaveCamera>();
    camera->Canvas = &canvas;
    engine::Ref<SaveCamera> self(camera);
    canvas.onSave = [self](const kit::PictureSnapshot& snapshot) {
        if (self) self->SaveAfterStroke(snapshot);
    };
    canvas.loadSavedPicture = [](kit::PageConfig& page) { return LoadSavedPicture(page); };
    canvas.loadSavedLog = [](kit::PageConfig& page) { return LoadSavedLog(page); };
    canvas.onSwitchedOff.AddListener([self] {
        if (self) self->RetryUnsavedAndWait();
        if (auto icon = CurrentSave(); icon && !kit::KitState::thumbnailId.empty()) {
            icon->SetName(FileManager::ColoredIconName);
            FileManager::UpdateCache(kit::KitState::thumbnailId, icon);
        }
        SetCurrentSave(nullptr);
    });
    return camera;
}

void SaveCamera::RetryUnsavedAndWait() {
    WaitForSaves();
    kit::CanvasController* canvas = Canvas.Get();
    const kit::PageConfig* page = canvas != nullptr ? canvas->GetActivePage() : nullptr;
    // Leaving is the last chance in this visit: the painting goes to disk if there is room now.
    if (page != nullptr && PictureSaveStatus::Unsaved(page->uniqueId)) {
        SaveAfterStroke(canvas->Snapshot());
        WaitForSaves();
    }
}

void SaveCamera::CopyViewSize(kit::CanvasController&) {
    // The composed page is the whole page whatever the canvas's zoom, so the view covers it once.
    isSizeSet = true;
}

kit::SaveTarget SaveCamera::IconTarget(const kit::PictureSnapshot& snapshot) const {
    kit::SaveTarget icon;
    icon.path = ImageFolder() / ((snapshot.iconId.empty() ? snapshot.uniqueId : snapshot.iconId) + ".jpg");
    icon.quality = IconQuality;
    icon.width = IconWidth;
    icon.height = IconHeight;
    icon.keepShape = true;
    icon.keep = [](std::shared_ptr<engine::Texture> made) { SetCurrentSave(std::move(made)); };
    return icon;
}

bool SaveCamera::Hand(kit::PictureSnapshot snapshot, std::vector<kit::SaveTarget> targets, kit::PictureSaver* saver,
                      std::function<void(kit::SaveResult)> done) {
    if (saver == nullptr) saver = _saver.get();
    if (saver == nullptr || snapshot.uniqueId.empty()) return false;
    saver->Save(std::move(snapshot), std::move(targets), std::move(done));
    return true;
}

void SaveCamera::SaveAfterStroke(const kit::PictureSnapshot& snapshot) {
    if (kit::KitState::neonMode || kit::KitState::selfieMode || snapshot.uniqueId.empty()) return;
    if (Canvas) CopyViewSize(*Canvas);
    kit::SaveTarget picture;
    kit::PageConfig* page = Canvas ? Canvas->GetActivePage() : nullptr;
    picture.path = page != nullptr && page->uniqueId == snapshot.uniqueId ? PicturePath(*page)
                                                                          : ImageFolder() / (snapshot.uniqueId + ".jpg");
    picture.quality = PictureQuality;
    if (snapshot.log) {
        fs::path logPath = picture.path;
        logPath.replace_extension(".strokes");
        // The log goes first and names the picture; a failed log write still lets the picture go.
        picture.beforeReplace = [log = snapshot.log, logPath](std::span<const std::uint8_t> bytes) {
            kit::StrokeLogWriter::Commit(logPath, *log, bytes);
            return true;
        };
    }
    kit::SaveTarget icon = IconTarget(snapshot);
    std::vector<kit::SaveTarget> targets;
    // A page without an icon id would have its icon overwrite its own picture: the picture wins,
    // and the icon is only kept in memory for the catalogue.
    if (icon.path == picture.path) {
        picture.keep = [](std::shared_ptr<engine::Texture> made) {
            SetCurrentSave(kit::ScaleForTarget(made, IconWidth, IconHeight, true));
        };
        targets = {std::move(picture)};
    } else {
        targets = {std::move(picture), std::move(icon)};
    }
    // The result keeps the painting in memory when its file could not be written.
    Hand(snapshot, std::move(targets), nullptr, [snapshot](kit::SaveResult result) {
        PictureSaveStatus::Record(snapshot.uniqueId, snapshot, result);
    });
}

void SaveCamera::SaveIcon(kit::CanvasController& canvas) {
    if (!isSizeSet) CopyViewSize(canvas);
    const kit::PictureSnapshot snapshot = canvas.Snapshot();
    Hand(snapshot, {IconTarget(snapshot)});
}

void SaveCamera::SaveImage(kit::CanvasController& canvas, bool saveToGallery, std::function<void(bool)> galleryDone) {
    Canvas = &canvas;
    StartTask(SaveSelfieEnumerator(saveToGallery, std::move(galleryDone)));
}

engine::Task SaveCamera::SaveSelfieEnumerator(bool saveToGallery, std::function<void(bool)> galleryDone) {
    co_await engine::WaitForEndOfFrame();
    auto nothingSaved = [&galleryDone] {
        if (galleryDone) galleryDone(false);
    };
    kit::CanvasController* canvas = Canvas.Get();
    if (canvas == nullptr) {
        nothingSaved();
        co_return;
    }
    if (!isSizeSet) CopyViewSize(*canvas);
    const kit::PictureSnapshot snapshot = canvas->Snapshot();
    if (snapshot.uniqueId.empty()) {
        nothingSaved();
        co_return;
    }
    // The icon file holds the whole picture until the next stroke writes the small icon again.
    kit::SaveTarget icon = IconTarget(snapshot);
    icon.width = icon.height = 0;
    icon.keep = nullptr;
    std::vector<kit::SaveTarget> targets{std::move(icon)};
    std::filesystem::path galleryFile;
    if (saveToGallery && galleryPath) {
        kit::SaveTarget gallery;
        gallery.path = galleryFile = galleryPath(snapshot.uniqueId);
        gallery.quality = GalleryQuality;
        if (!gallery.path.empty()) targets.push_back(std::move(gallery));
    }
    if (!_gallerySaver) _gallerySaver = std::make_unique<kit::PictureSaver>();
    // Only the gallery copy answers the child; a newer copy that replaced this one in the queue
    // answers for both.
    std::function<void(kit::SaveResult)> done;
    if (galleryDone && !galleryFile.empty())
        done = [galleryFile, galleryDone](kit::SaveResult result) {
            if (result.outcome != kit::SaveResult::Outcome::Superseded) galleryDone(result.FailureAt(galleryFile) == nullptr);
        };
    const bool handed = Hand(snapshot, std::move(targets), _gallerySaver.get(), std::move(done));
    if (!handed || galleryFile.empty()) nothingSaved();
}

}  // namespace wobblo
