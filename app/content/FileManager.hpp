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
#include "app/content/CachePaths.hpp"
#include "app/content/FileCache.hpp"
#include "app/content/FMDownloadObject.hpp"
#include "app/core/Enumerations.hpp"
#include "app/core/GenericSingleton.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Task.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/net/HttpRequest.hpp"

namespace wobblo {

// Every remote file goes through here. Files are cached in the save folder, one folder per kind,
// each named by the identifier of its URL and its format, so that a file is downloaded once. A
// request lists URLs of one kind: cached ones are answered at once, the rest are fetched as one
// batch that equal requests share. Each request names an owner; when the owner goes away it calls
// RemoveReference, and a finished download then no longer calls into it. The file manager runs
// the requests and their batches; where files lie is CachePaths', what they hold FileCache's, and
// their operations are reached here under the names the other Parts use.
class FileManager : public GenericSingleton<FileManager> {
public:
    static constexpr int Texture2dCacheLimit = FileCache::Texture2dCacheLimit;
    using ImageCacheSlot = FileCache::ImageCacheSlot;

    static inline std::array<ImageCacheSlot, Texture2dCacheLimit>& ImageCache2 = FileCache::ImageCache2;
    static inline int& ImageCache2Index = FileCache::ImageCache2Index;
    static inline int& ImageCache2Dir = FileCache::ImageCache2Dir;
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

    // Where files lie (CachePaths).
    static EFileType GetFileType(std::string_view url) { return CachePaths::GetFileType(url); }
    static std::string GetFileFormat(std::string_view url) { return CachePaths::GetFileFormat(url); }
    static std::string GetFileName(std::string_view fileUrl) { return CachePaths::GetFileName(fileUrl); }
    static std::filesystem::path GetFilePath(std::string_view fileUrl) { return CachePaths::GetFilePath(fileUrl); }
    static std::string GetFileId(std::string_view url) { return CachePaths::GetFileId(url); }
    static std::string GetBatchId(const std::vector<std::string>& urls) { return CachePaths::GetBatchId(urls); }
    static bool IsFileDownloaded(std::string_view url) { return CachePaths::IsFileDownloaded(url); }
    static bool IsFileDownloaded(const std::vector<std::string>& urls) { return CachePaths::IsFileDownloaded(urls); }
    static std::optional<LocalDataManager::StoredFile> LocateStoredFile(const std::string& url) {
        return CachePaths::LocateStoredFile(url);
    }
    static void RemoveFile(std::string_view url) { CachePaths::RemoveFile(url); }
    static void RemoveFolder(EFileType folderType) { CachePaths::RemoveFolder(folderType); }
    static std::uintmax_t FolderSize(EFileType folderType) { return CachePaths::FolderSize(folderType); }
    static void RemoveUnfinishedFiles() { CachePaths::RemoveUnfinishedFiles(); }

    // What they hold (FileCache).
    static bool SaveToCache(const engine::HttpRequest& www) { return FileCache::SaveToCache(www); }
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl) {
        return FileCache::LoadImageFromCache(fileUrl);
    }
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl,
                                                              std::shared_ptr<engine::Texture> decoded) {
        return FileCache::LoadImageFromCache(fileUrl, std::move(decoded));
    }
    static std::shared_ptr<engine::Texture> LoadImageFromCache2(std::string_view fileUrl) {
        return FileCache::LoadImageFromCache2(fileUrl);
    }
    static constexpr const char* ColoredIconName = FileCache::ColoredIconName;
    static std::shared_ptr<engine::Texture> LoadColoredIcon(std::string_view fileUrl) {
        return FileCache::LoadColoredIcon(fileUrl);
    }
    static void UpdateCache(const std::string& id, const std::shared_ptr<engine::Texture>& texture) {
        FileCache::UpdateCache(id, texture);
    }
    static engine::Task LoadAudioFromCache(std::string fileUrl, std::function<void(std::shared_ptr<AudioClip>)> onLoad,
                                           FMFailureCallback onFail) {
        return FileCache::LoadAudioFromCache(std::move(fileUrl), std::move(onLoad), std::move(onFail));
    }
    static DataList LoadDataFromCache(const std::vector<std::string>& urls) { return FileCache::LoadDataFromCache(urls); }
    static VideoList GetVideoAddresses(const std::vector<std::string>& urls) { return FileCache::GetVideoAddresses(urls); }
    static ImageList LoadImagesFromCache(const std::vector<std::string>& urls, DecodedImages* decoded = nullptr) {
        return FileCache::LoadImagesFromCache(urls, decoded);
    }
    // The loads run on the file manager.
    static void LoadAudioListFromCache(const std::vector<std::string>& urls, std::function<void(const AudioList&)> onLoaded) {
        FileCache::LoadAudioListFromCache(Instance(), urls, std::move(onLoaded));
    }

    static bool IsDownloadInitiated(const std::vector<std::string>& urls);
    // Fails the batch of these URLs, so its failure callback runs; false when none is in flight.
    static bool CancelDownload(const std::vector<std::string>& urls);

    // Bookkeeping when a batch ends.
    static void OnComplete(FMDownloadObject& obj);
    // Drops the callbacks `reference` gave to its batches: to every batch in flight when `obj` is
    // none (the owner goes away), else to `obj` only.
    static void RemoveReference(const engine::Object* reference, FMDownloadObject* obj);
    static void RemoveReference(const std::string& ownerKey, FMDownloadObject* obj);

    // Hands each callback its list. With `needData` false the lists are empty, or none when
    // `answeredFromCache`. Audio lists are loaded first.
    static void DeliverContents(const std::vector<FMCompleteCallback>& callbacks, const std::vector<std::string>& urls,
                                bool needData, bool answeredFromCache, std::function<void()> onDelivered,
                                DecodedImages* decoded = nullptr);

protected:
    void OnSingletonCreate() override;

private:
    bool Request(FMCompleteCallback onComplete, engine::Object* owner, FMFailureCallback onFail,
                 FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls);
    static void WatchEngineReset();
};

}  // namespace wobblo
