#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/content/AudioClip.hpp"
#include "app/content/FMDownloadObject.hpp"
#include "app/core/Enumerations.hpp"
#include "app/core/GenericSingleton.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Task.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/net/HttpRequest.hpp"

namespace wobblo {

// Moves the slot index of the picture cache one step: up to the last slot, back down to the first,
// and up again, so that the slots fill 0, 1, ..., limit - 1, limit - 2, ..., 0, 1, ...
void AdvanceCacheSlot(int& index, int& direction, int limit);

// Every remote file goes through here. Files are cached in the save folder, one folder per kind,
// each named by the identifier of its URL and its format, so that a file is downloaded once. A
// request lists URLs of one kind: cached ones are answered at once, the rest are fetched as one
// batch that equal requests share. Each request names an owner; when the owner goes away it calls
// RemoveReference, and a finished download then no longer calls into it.
class FileManager : public GenericSingleton<FileManager> {
public:
    static constexpr int Texture2dCacheLimit = 100;
    using ImageCacheSlot = std::pair<std::string, std::shared_ptr<engine::Texture>>;

    // Decoded pictures by file identifier, filled in a back-and-forth sweep (AdvanceCacheSlot).
    static inline std::array<ImageCacheSlot, Texture2dCacheLimit> ImageCache2{};
    static inline int ImageCache2Index = 0;
    static inline int ImageCache2Dir = 1;
    // Batches in flight by batch id.
    static inline std::map<std::string, std::shared_ptr<FMDownloadObject>> CurrentDownloads;
    // The batch ids each owner asked for, by owner key (OwnerKeyOf).
    static inline std::map<std::string, std::vector<std::string>> DownloadReferences;

    bool IsPersistant() const override { return true; }

    // The request operations answer true when everything was cached and onComplete already ran.
    // Otherwise the answer comes later through onComplete or onFail; onFail runs at once for an
    // empty list, a URL of no known kind, or missing files with no network to fetch them.
    bool GetData(DataComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                 FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);
    // "file://" and the local path of each file.
    bool GetVideo(VideoComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                  FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);
    bool GetImage(ImageComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                  FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);
    // A file that is not playable audio is left out of the list and removed from the cache.
    bool GetAudio(AudioComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                  FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);

    // The parts of a classified URL (ClassifyFileUrl); for one that cannot be classified (no "."
    // in its last path segment) the kind Invalid, an empty text and an empty path.
    static EFileType GetFileType(std::string_view url);
    static std::string GetFileFormat(std::string_view url);
    static std::string GetFileName(std::string_view fileUrl);
    // save folder / kind / identifier "." format.
    static std::filesystem::path GetFilePath(std::string_view fileUrl);
    // The identifier that names the URL's file, a one-URL batch and the pictures coloured of it.
    static std::string GetFileId(std::string_view url);
    // The id of the batch for these URLs (empty texts left out).
    static std::string GetBatchId(const std::vector<std::string>& urls);

    static bool IsFileDownloaded(std::string_view url);
    // Where a downloaded document lies, for the local data manager's lookups.
    static std::optional<LocalDataManager::StoredFile> LocateStoredFile(const std::string& url);
    // True for an empty list.
    static bool IsFileDownloaded(const std::vector<std::string>& urls);
    static bool IsDownloadInitiated(const std::vector<std::string>& urls);
    // Fails the batch of these URLs, so its failure callback runs; false when none is in flight.
    static bool CancelDownload(const std::vector<std::string>& urls);
    static void RemoveFile(std::string_view url);
    // Deletes the kind's folder with its files; the other kinds stay.
    static void RemoveFolder(EFileType folderType);
    // The bytes of the kind's files on disk (links are not followed); 0 when there is no folder.
    static std::uintmax_t FolderSize(EFileType folderType);
    // Stores a finished response under the name of its URL without the query. False when it cannot
    // be stored, which fails its batch rather than completing with a file missing.
    static bool SaveToCache(const engine::HttpRequest& www);

    // The picture of the cached file, decoded once and then served from memory; none when the file
    // is missing or does not decode.
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl);
    // The same with the file's picture already decoded (`decoded`, when not null, is used instead
    // of reading the file).
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl,
                                                              std::shared_ptr<engine::Texture> decoded);
    // Only the in-memory picture.
    static std::shared_ptr<engine::Texture> LoadImageFromCache2(std::string_view fileUrl);
    // The name a coloured page icon carries in the picture cache.
    static constexpr const char* ColouredIconName = "coloured icon";
    // The icon the colouring screen saved for the tile picture of this URL, when the child coloured
    // that page (a JPEG named after the URL's identifier in the image folder): from memory once it
    // was loaded or handed over, else decoded and put in the URL's cache slots. None otherwise.
    static std::shared_ptr<engine::Texture> LoadColouredIcon(std::string_view fileUrl);
    // Replaces the picture of every slot that holds this identifier.
    static void UpdateCache(const std::string& id, const std::shared_ptr<engine::Texture>& texture);
    // Frame task: loads the cached audio file, named by its identifier, into onLoad; onFail when it
    // is missing or not playable, which also removes it from the cache.
    static engine::Task LoadAudioFromCache(std::string fileUrl, std::function<void(std::shared_ptr<AudioClip>)> onLoad,
                                           FMFailureCallback onFail);

    // Bookkeeping when a batch ends.
    static void OnComplete(FMDownloadObject& obj);
    // Drops the callbacks `reference` gave to its batches: to every batch in flight when `obj` is
    // none (the owner goes away), else to `obj` only.
    static void RemoveReference(const engine::Object* reference, FMDownloadObject* obj);
    static void RemoveReference(const std::string& ownerKey, FMDownloadObject* obj);

    // The contents of cached files, as the request operations deliver them.
    static DataList LoadDataFromCache(const std::vector<std::string>& urls);
    static VideoList GetVideoAddresses(const std::vector<std::string>& urls);
    // Pictures that are neither in memory nor in `decoded` are decoded on the pool, all at once.
    static ImageList LoadImagesFromCache(const std::vector<std::string>& urls, DecodedImages* decoded = nullptr);
    // Every clip that loads, in the order they loaded; once every file was tried.
    static void LoadAudioListFromCache(const std::vector<std::string>& urls,
                                       std::function<void(const AudioList&)> onLoaded);

    // Hands each callback its list. With `needData` false the lists are empty, or none when
    // `answeredFromCache`. Audio lists are loaded first.
    static void DeliverContents(const std::vector<FMCompleteCallback>& callbacks, const std::vector<std::string>& urls,
                                bool needData, bool answeredFromCache, std::function<void()> onDelivered,
                                DecodedImages* decoded = nullptr);

    // A download cut off by a crash leaves a temporary file next to where its file would go; this
    // deletes them. Runs when the file manager is created.
    static void RemoveUnfinishedFiles();

protected:
    void OnSingletonCreate() override;

private:
    bool Request(FMCompleteCallback onComplete, engine::Object* owner, FMFailureCallback onFail,
                 FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);
    static void WatchEngineReset();
};

}  // namespace wobblo
