#include "app/content/FileManager.hpp"

#include <algorithm>
#include <system_error>

#include "app/content/FileUrl.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/DocumentLimits.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/ImageDecodePool.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

constexpr EFileType kKinds[] = {EFileType::Video, EFileType::Audio, EFileType::Image, EFileType::Data};

template <class F>
struct ListOfCallback;
template <class List>
struct ListOfCallback<OnCompleteOf<List>> {
    using type = List;
};

std::vector<std::string> WithoutEmptyTexts(std::vector<std::string> urls) {
    std::erase_if(urls, [](const std::string& url) { return url.empty(); });
    return urls;
}

// No kind at all (no "." in the last segment) is as unusable as the kind Invalid.
bool HasKnownKind(std::string_view url) { return FileManager::GetFileType(url) != EFileType::Invalid; }

std::string DataExtension(std::string_view url) { return "." + FileManager::GetFileFormat(url); }

// Earlier versions named a cached file after the URL's whole absolute form. Such a file takes
// today's name the first time it is looked for, and a document's checksum entry moves with it, so
// an update neither downloads the cache again nor starts offline without its catalogue.
bool AdoptLegacyCacheFile(std::string_view text, const FileUrl& url) {
    std::error_code error;
    const fs::path folder = url.cachePath.parent_path();
    for (const std::string& legacy : LegacyFileIdsOf(text)) {
        const fs::path older = folder / (legacy + "." + url.format);
        if (!fs::is_regular_file(older, error)) continue;
        fs::rename(older, url.cachePath, error);
        if (error) continue;
        if (url.kind == EFileType::Data) {
            engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
            const std::string suffix(Utilities::ChecksumSuffix);
            preferences.SetString(url.id + suffix, preferences.GetString(legacy + suffix));
            preferences.DeleteKey(legacy + suffix);
            preferences.Save();
        }
        engine::Log::Info("The cached file " + older.filename().string() + " is now " + url.cachePath.filename().string());
        return true;
    }
    return false;
}

}  // namespace

void AdvanceCacheSlot(int& index, int& direction, int limit) {
    if (index + direction > limit - 1) direction = -1;
    if (index + direction < 0) direction = 1;
    index += direction;
}

void FileManager::OnSingletonCreate() {
    WatchEngineReset();
    LocalDataManager::LocateDownloadedFile = LocateStoredFile;
    RemoveUnfinishedFiles();
}

std::optional<LocalDataManager::StoredFile> FileManager::LocateStoredFile(const std::string& url) {
    if (!IsFileDownloaded(url)) return std::nullopt;
    return LocalDataManager::StoredFile{GetFilePath(url).parent_path(), GetFileId(url), DataExtension(url)};
}

void FileManager::WatchEngineReset() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    // Pictures and batches belong to one run of the engine.
    engine::Engine::OnEngineReset([] {
        ImageCache2 = {};
        ImageCache2Index = 0;
        ImageCache2Dir = 1;
        CurrentDownloads.clear();
        DownloadReferences.clear();
    });
}

bool FileManager::GetData(DataComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                          FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    return Request(std::move(onComplete), owner, std::move(onFail), std::move(onProgress), needDataOnComplete, std::move(urls));
}

bool FileManager::GetVideo(VideoComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                           FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    return Request(std::move(onComplete), owner, std::move(onFail), std::move(onProgress), needDataOnComplete, std::move(urls));
}

bool FileManager::GetImage(ImageComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                           FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    return Request(std::move(onComplete), owner, std::move(onFail), std::move(onProgress), needDataOnComplete, std::move(urls));
}

bool FileManager::GetAudio(AudioComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                           FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    return Request(std::move(onComplete), owner, std::move(onFail), std::move(onProgress), needDataOnComplete, std::move(urls));
}

bool FileManager::Request(FMCompleteCallback onComplete, engine::Object* owner, FMFailureCallback onFail,
                          FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    WatchEngineReset();
    if (urls.empty()) {
        DelegatesExtensions::SafeInvoke(onFail);
        return false;
    }
    const std::vector<std::string> list = WithoutEmptyTexts(std::move(urls));
    const std::string id = GetBatchId(list);
    if (!std::all_of(list.begin(), list.end(), HasKnownKind)) {
        DelegatesExtensions::SafeInvoke(onFail);
        return false;
    }

    std::vector<std::string> pending;
    for (const std::string& url : list)
        if (!IsFileDownloaded(url)) pending.push_back(url);
    if (pending.empty()) {
        DelegatesExtensions::SafeInvoke(onProgress, 100.0f);
        std::vector<std::string> absolute;
        for (const std::string& url : list) absolute.push_back(AbsoluteUrl(url));
        DeliverContents({std::move(onComplete)}, absolute, needDataOnComplete, true, nullptr);
        return true;
    }
    if (!std::all_of(pending.begin(), pending.end(), [](const std::string& url) { return engine::Reachability::IsReachable(url); })) {
        DelegatesExtensions::SafeInvoke(onFail);
        return false;
    }

    const std::string ownerKey = OwnerKeyOf(owner);
    if (!ownerKey.empty()) EnumeratorExtensions::NonDuplicatedAdd(DownloadReferences[ownerKey], id);

    if (auto running = CurrentDownloads.find(id); running != CurrentDownloads.end()) {
        running->second->AppendDownload(list.front(), std::move(onComplete), std::move(onProgress), std::move(onFail), ownerKey);
        return false;
    }
    auto batch = FMDownloadObject::CreateRequest(list, std::move(onComplete), owner, id, std::move(onProgress),
                                                 std::move(onFail), needDataOnComplete);
    CurrentDownloads[id] = batch;
    batch->OnDownloadComplete.AddListener([](FMDownloadObject& obj) { OnComplete(obj); });
    batch->StartDownload();
    return false;
}

EFileType FileManager::GetFileType(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    return classified ? classified->kind : EFileType::Invalid;
}

std::string FileManager::GetFileFormat(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    return classified ? classified->format : std::string();
}

std::string FileManager::GetFileName(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    return classified ? classified->name : std::string();
}

std::string FileManager::GetFileId(std::string_view url) { return FileIdOf(url); }

std::string FileManager::GetBatchId(const std::vector<std::string>& urls) {
    const std::vector<std::string> list = WithoutEmptyTexts(urls);
    if (list.size() == 1) return GetFileId(list.front());
    // Length-prefixed, so that no two different lists make the same text.
    std::string joined;
    for (const std::string& url : list) {
        const std::string absolute = AbsoluteUrl(url);
        joined += std::to_string(absolute.size()) + ":" + absolute;
    }
    return Utilities::GenerateUniqueId(joined);
}

fs::path FileManager::GetFilePath(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    return classified ? classified->cachePath : fs::path();
}

bool FileManager::IsFileDownloaded(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (!classified) return false;
    std::error_code error;
    return fs::is_regular_file(classified->cachePath, error) || AdoptLegacyCacheFile(url, *classified);
}

bool FileManager::IsFileDownloaded(const std::vector<std::string>& urls) {
    return std::all_of(urls.begin(), urls.end(), [](const std::string& url) { return IsFileDownloaded(std::string_view(url)); });
}

bool FileManager::IsDownloadInitiated(const std::vector<std::string>& urls) {
    if (urls.empty()) return false;
    return CurrentDownloads.contains(GetBatchId(urls));
}

bool FileManager::CancelDownload(const std::vector<std::string>& urls) {
    if (urls.empty()) return false;
    auto found = CurrentDownloads.find(GetBatchId(urls));
    if (found == CurrentDownloads.end()) return false;
    std::shared_ptr<FMDownloadObject> batch = found->second;
    batch->OnFailure();
    return true;
}

void FileManager::RemoveFile(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (!classified) return;
    std::error_code error;
    fs::remove(classified->cachePath, error);
    // Or an older name of it would be taken up again at the next look.
    for (const std::string& legacy : LegacyFileIdsOf(url))
        fs::remove(classified->cachePath.parent_path() / (legacy + "." + classified->format), error);
}

void FileManager::RemoveFolder(EFileType folderType) {
    std::error_code error;
    const fs::path save = Utilities::SavePath();
    if (!fs::is_directory(save, error)) return;
    fs::remove_all(save / KindName(folderType), error);
    if (error) engine::Log::Warning("Cannot remove " + (save / KindName(folderType)).string() + ": " + error.message());
}

std::uintmax_t FileManager::FolderSize(EFileType folderType) {
    std::error_code error;
    std::uintmax_t total = 0;
    fs::recursive_directory_iterator it(Utilities::SavePath() / KindName(folderType), error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const std::uintmax_t bytes = it->file_size(sizeError);
            if (!sizeError) total += bytes;
        }
    }
    return total;
}

bool FileManager::SaveToCache(const engine::HttpRequest& www) {
    const std::string url(WithoutQuery(www.Url()));
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (!classified) return false;
    const fs::path& path = classified->cachePath;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (classified->kind == EFileType::Data) {
        // A document is checked before it is kept: what is stored is read again at every start.
        std::string text = www.Text();
        if (DocumentLimits::Check(text, url) != DocumentLimits::Verdict::Accepted) return false;
        // An empty result means the store failed and the old checksum entry stayed.
        return !Utilities::SaveJson(text, classified->id, path.parent_path(), "." + classified->format).empty();
    }
    // Streamed downloads were put in place whole by the HTTP client.
    if (www.Destination() && *www.Destination() == path) return fs::is_regular_file(path, error);
    return engine::AtomicFile::Write(path, std::span<const std::uint8_t>(www.Bytes()));
}

std::shared_ptr<engine::Texture> FileManager::LoadImageFromCache2(std::string_view fileUrl) {
    const std::string id = GetFileId(fileUrl);
    for (int slot = Texture2dCacheLimit - 1; slot >= 0; --slot) {
        if (ImageCache2[slot].first == id) return ImageCache2[slot].second;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> FileManager::LoadImageFromCache(std::string_view fileUrl) {
    return LoadImageFromCache(fileUrl, nullptr);
}

std::shared_ptr<engine::Texture> FileManager::LoadImageFromCache(std::string_view fileUrl,
                                                                 std::shared_ptr<engine::Texture> decoded) {
    WatchEngineReset();
    if (auto texture = LoadImageFromCache2(fileUrl)) return texture;
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    if (!classified) return nullptr;
    std::shared_ptr<engine::Texture> texture = std::move(decoded);
    if (!texture)
        if (auto bytes = engine::AtomicFile::Read(classified->cachePath)) texture = engine::ImageCodec::Decode(*bytes);
    // A file that does not decode takes no slot from a picture that does.
    if (!texture) return nullptr;
    texture->SetName(classified->name);
    ImageCache2[ImageCache2Index] = {classified->id, texture};
    AdvanceCacheSlot(ImageCache2Index, ImageCache2Dir, Texture2dCacheLimit);
    return texture;
}

std::shared_ptr<engine::Texture> FileManager::LoadColouredIcon(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    if (!classified) return nullptr;
    const fs::path folder = Utilities::SavePath() / KindName(EFileType::Image);
    const fs::path icon = folder / (classified->id + ".jpg");
    // A JPEG tile picture is itself replaced by the icon on disk; its cache is the icon.
    if (icon == classified->cachePath) return nullptr;
    if (auto cached = LoadImageFromCache2(fileUrl); cached && cached->GetName() == ColouredIconName) return cached;
    if (!AdoptLegacyName(folder, fileUrl, ".jpg")) return nullptr;
    std::shared_ptr<engine::Texture> texture;
    if (auto bytes = engine::AtomicFile::Read(icon)) texture = engine::ImageCodec::DecodeJpeg(*bytes);
    if (!texture) return nullptr;
    texture->SetName(ColouredIconName);
    UpdateCache(classified->id, texture);
    return texture;
}

void FileManager::UpdateCache(const std::string& id, const std::shared_ptr<engine::Texture>& texture) {
    WatchEngineReset();
    for (auto& slot : ImageCache2)
        if (slot.first == id) slot.second = texture;
}

engine::Task FileManager::LoadAudioFromCache(std::string fileUrl, std::function<void(std::shared_ptr<AudioClip>)> onLoad,
                                             FMFailureCallback onFail) {
    std::shared_ptr<AudioClip> clip;
    if (const FileUrlResult classified = ClassifyFileUrl(fileUrl)) clip = LoadAudioClip(classified->cachePath, classified->id);
    if (clip) {
        DelegatesExtensions::SafeInvoke(onLoad, clip);
    } else {
        // An error page or a cut-off download saved under an audio name must not count as cached,
        // or it would never be fetched again.
        engine::Log::Warning("Cannot load the audio of " + fileUrl);
        RemoveFile(fileUrl);
        DelegatesExtensions::SafeInvoke(onFail);
    }
    co_return;
}

void FileManager::OnComplete(FMDownloadObject& obj) {
    RemoveReference(obj.OwnerKey, &obj);
    // Joiners listed the batch too; it is gone for them as well.
    for (auto it = DownloadReferences.begin(); it != DownloadReferences.end();) {
        std::erase(it->second, obj.Id);
        it = it->second.empty() ? DownloadReferences.erase(it) : std::next(it);
    }
    if (auto found = CurrentDownloads.find(obj.Id); found != CurrentDownloads.end() && found->second.get() == &obj) {
        CurrentDownloads.erase(found);
    }
}

void FileManager::RemoveReference(const engine::Object* reference, FMDownloadObject* obj) {
    RemoveReference(OwnerKeyOf(reference), obj);
}

void FileManager::RemoveReference(const std::string& ownerKey, FMDownloadObject* obj) {
    auto entry = DownloadReferences.find(ownerKey);
    if (entry == DownloadReferences.end()) return;
    if (obj == nullptr) {
        for (const std::string& id : entry->second) {
            if (auto found = CurrentDownloads.find(id); found != CurrentDownloads.end()) found->second->NullCallBacksOf(ownerKey);
        }
        DownloadReferences.erase(entry);
        return;
    }
    if (auto found = CurrentDownloads.find(obj->Id); found != CurrentDownloads.end() && found->second.get() == obj) {
        obj->NullCallBacksOf(ownerKey);
    }
    // Only this batch: the owner's other batches still run and must still be silenced when it goes.
    std::erase(entry->second, obj->Id);
    if (entry->second.empty()) DownloadReferences.erase(entry);
}

DataList FileManager::LoadDataFromCache(const std::vector<std::string>& urls) {
    DataList texts;
    for (const std::string& url : urls) {
        if (const FileUrlResult classified = ClassifyFileUrl(url)) {
            texts.push_back(Utilities::LoadJsonData(classified->id, classified->cachePath.parent_path(), "." + classified->format));
        } else {
            texts.emplace_back();
        }
    }
    return texts;
}

VideoList FileManager::GetVideoAddresses(const std::vector<std::string>& urls) {
    VideoList addresses;
    for (const std::string& url : urls) {
        const FileUrlResult classified = ClassifyFileUrl(url);
        addresses.push_back(classified ? "file://" + classified->cachePath.string() : std::string());
    }
    return addresses;
}

ImageList FileManager::LoadImagesFromCache(const std::vector<std::string>& urls, DecodedImages* decoded) {
    DecodedImages ready;
    if (decoded != nullptr) ready = std::move(*decoded);
    // Decoding one picture after the other would keep the main thread for the sum of them all.
    std::map<std::string, std::shared_ptr<engine::ImageDecodePool::Job>> jobs;
    for (const std::string& url : urls) {
        if (ready.contains(url) || jobs.contains(url) || LoadImageFromCache2(url)) continue;
        if (const FileUrlResult classified = ClassifyFileUrl(url))
            jobs[url] = engine::ImageDecodePool::DecodeFile(classified->cachePath);
    }
    for (auto& [url, job] : jobs)
        if (auto texture = job->Wait()) ready.emplace(url, std::move(texture));
    // In order, through the memory cache, as one by one: each decoded picture is used once, and a
    // picture that left the memory cache in the meantime is read again.
    ImageList textures;
    for (const std::string& url : urls) {
        std::shared_ptr<engine::Texture> texture;
        if (auto found = ready.find(url); found != ready.end()) {
            texture = std::move(found->second);
            ready.erase(found);
        }
        textures.push_back(LoadImageFromCache(url, std::move(texture)));
    }
    return textures;
}

void FileManager::LoadAudioListFromCache(const std::vector<std::string>& urls,
                                         std::function<void(const AudioList&)> onLoaded) {
    if (urls.empty()) {
        DelegatesExtensions::SafeInvoke(onLoaded, AudioList{});
        return;
    }
    struct Progress {
        AudioList clips;
        std::size_t ended = 0;
    };
    auto progress = std::make_shared<Progress>();
    const std::size_t expected = urls.size();
    // A clip that cannot load is missing from the list (its caller plays what it has instead);
    // waiting for it would leave the caller waiting for good.
    auto end = [progress, expected, onLoaded] {
        if (++progress->ended == expected) DelegatesExtensions::SafeInvoke(onLoaded, progress->clips);
    };
    FileManager& host = Instance();
    for (const std::string& url : urls) {
        host.StartTask(LoadAudioFromCache(
            url,
            [progress, end](std::shared_ptr<AudioClip> clip) {
                progress->clips.push_back(std::move(clip));
                end();
            },
            end));
    }
}

void FileManager::DeliverContents(const std::vector<FMCompleteCallback>& callbacks, const std::vector<std::string>& urls,
                                  bool needData, bool answeredFromCache, std::function<void()> onDelivered,
                                  DecodedImages* decoded) {
    if (!needData) {
        for (const auto& callback : callbacks) {
            std::visit(
                [answeredFromCache](const auto& call) {
                    using List = typename ListOfCallback<std::decay_t<decltype(call)>>::type;
                    if (call) call(answeredFromCache ? std::optional<List>() : std::optional<List>(List{}));
                },
                callback);
        }
        DelegatesExtensions::SafeInvoke(onDelivered);
        return;
    }
    auto pictures = std::make_shared<DecodedImages>();
    if (decoded != nullptr) *pictures = std::move(*decoded);
    auto deliver = [callbacks, urls, onDelivered, pictures](const AudioList* clips) {
        // Each kind of list is made once, however many callers want it.
        std::optional<DataList> data;
        std::optional<VideoList> videos;
        std::optional<ImageList> images;
        for (const auto& callback : callbacks) {
            std::visit(
                [&](const auto& call) {
                    using List = typename ListOfCallback<std::decay_t<decltype(call)>>::type;
                    if (!call) return;
                    if constexpr (std::is_same_v<List, DataList>) {
                        if (!data) data = LoadDataFromCache(urls);
                        call(data);
                    } else if constexpr (std::is_same_v<List, VideoList>) {
                        if (!videos) videos = GetVideoAddresses(urls);
                        call(videos);
                    } else if constexpr (std::is_same_v<List, ImageList>) {
                        if (!images) images = LoadImagesFromCache(urls, pictures.get());
                        call(images);
                    } else {
                        call(clips != nullptr ? std::optional<AudioList>(*clips) : std::optional<AudioList>(AudioList{}));
                    }
                },
                callback);
        }
        DelegatesExtensions::SafeInvoke(onDelivered);
    };
    const bool wantsAudio = std::any_of(callbacks.begin(), callbacks.end(), [](const FMCompleteCallback& c) {
        return std::holds_alternative<AudioComplete>(c) && IsSet(c);
    });
    if (!wantsAudio) {
        deliver(nullptr);
        return;
    }
    LoadAudioListFromCache(urls, [deliver](const AudioList& clips) { deliver(&clips); });
}

void FileManager::RemoveUnfinishedFiles() {
    std::error_code error;
    const fs::path save = Utilities::SavePath();
    for (EFileType kind : kKinds) {
        const fs::path folder = save / KindName(kind);
        if (!fs::is_directory(folder, error)) continue;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // Downloads cut off end in ".part"; atomic writes cut off (a saved picture) in ".tmp-XXXXXX".
            const bool cut = name.ends_with(".part") || name.find(".tmp-") != std::string::npos;
            if (name.starts_with(".") && cut) fs::remove(entry.path(), error);
        }
    }
}

}  // namespace wobblo
