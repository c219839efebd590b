#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"
#include "kit/PictureSaver.hpp"
#include "kit/StrokeLogCodec.hpp"

namespace kit {
class CanvasController;
class PageConfig;
}  // namespace kit

namespace wobblo {

// Keeps the child's picture on the device. It sees the page as the canvas composes it (paint under
// the outline, none of the screen's controls) and writes it at the sizes asked for. Taking the
// picture is a copy on the main thread; scaling, encoding and writing happen on the saver's worker,
// and every file is replaced whole, so a cut-off write leaves the last good picture.
class SaveCamera : public engine::Component {
public:
    static constexpr int IconWidth = 440;
    static constexpr int IconHeight = 330;
    static constexpr int PictureQuality = 100;
    static constexpr int IconQuality = 50;
    static constexpr int GalleryQuality = 75;

    engine::Ref<kit::CanvasController> Canvas;
    // The view size has been taken from the canvas's camera.
    bool isSizeSet = false;

    // Raised by the selfie screen's own save; not here.
    static inline std::function<void()> OnSelfieSaved;

    // The icon made during this visit of the colouring screen, or none. Filled by the worker.
    static std::shared_ptr<engine::Texture> CurrentSave();
    static void SetCurrentSave(std::shared_ptr<engine::Texture> icon);

    // Where the pictures of a page live: the "Image" folder of the save folder.
    static std::filesystem::path ImageFolder();
    static std::filesystem::path PicturePath(const kit::PageConfig& page);
    // Named after the icon id, or after the unique id when the page has none.
    static std::filesystem::path IconPath(const kit::PageConfig& page);
    // Earlier versions named a page's picture, log and icon after the addresses as the catalogue
    // wrote them, with the server's origin; such files take today's names (FileManager::GetFileId)
    // before the page is looked for, so a child's pictures survive the update and a moved server.
    static void AdoptLegacyFiles(std::string_view outlineUrl, std::string_view thumbnailUrl);
    // The page's saved picture when there is one that decodes. One that does not is reported in
    // the log once and counts as none, so the page starts clean.
    static std::shared_ptr<engine::Texture> LoadSavedPicture(const kit::PageConfig& page);
    // The page's log beside its picture: what it took to paint it, for replays.
    static std::filesystem::path LogPath(const kit::PageConfig& page);
    // The log up to the picture on disk; empty without a picture or with no log that agrees.
    static std::vector<kit::StepPtr> LoadSavedLog(const kit::PageConfig& page);

    // The end of a stroke or a clear: the full picture, then the icon.
    void SaveAfterStroke(const kit::PictureSnapshot& snapshot);
    // Writes the icon now.
    void SaveIcon(kit::CanvasController& canvas);
    // The icon file gets the whole picture at icon quality; with `saveToGallery` the picture also
    // goes into the gallery album. Runs at the end of the frame. `galleryDone`, when given, hears
    // on the main thread whether the gallery copy was written.
    void SaveImage(kit::CanvasController& canvas, bool saveToGallery, std::function<void(bool)> galleryDone = {});
    // Blocks until every picture handed over is written (leaving the screen, tests).
    void WaitForSaves();

    // Puts a save camera beside `canvas` and gives the canvas its saving and restoring hooks:
    // saves after strokes, the saved picture when a page opens, and on leaving the icon for the
    // catalogue tile (under the thumbnail id).
    static SaveCamera* AttachTo(kit::CanvasController& canvas);

    // Where a gallery copy goes; set by the screen that offers the gallery. Empty: no gallery.
    std::function<std::filesystem::path(const std::string& fileName)> galleryPath;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task SaveSelfieEnumerator(bool saveToGallery, std::function<void(bool)> galleryDone);
    // Waits for the pictures handed over; a painting still only in memory is tried once more.
    void RetryUnsavedAndWait();
    void CopyViewSize(kit::CanvasController& canvas);
    kit::SaveTarget IconTarget(const kit::PictureSnapshot& snapshot) const;
    // False when nothing was handed over (no saver, a page without id).
    bool Hand(kit::PictureSnapshot snapshot, std::vector<kit::SaveTarget> targets, kit::PictureSaver* saver = nullptr,
              std::function<void(kit::SaveResult)> done = {});

    std::unique_ptr<kit::PictureSaver> _saver;
    // The gallery copy is asked for by the child and must not be superseded by the next stroke.
    std::unique_ptr<kit::PictureSaver> _gallerySaver;
    static inline std::mutex _currentMutex;
    static inline std::shared_ptr<engine::Texture> _currentSave;
};

}  // namespace wobblo
