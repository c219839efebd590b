/*
 * Brings the four typed requests onto one path: a request's URLs are classified and looked up in
 * the cache, then either answered from disk or fetched as a batch that later equal requests join.
 * Two static maps carry the state between calls: CurrentDownloads finds a running batch by its id,
 * and DownloadReferences finds the batch ids an owner waits for. A batch enters both before it
 * starts, and OnComplete takes it out of both when it ends. DeliverContents turns stored files
 * into the kind of list each callback expects.
 */
#include "app/content/FileManager.hpp"

#include <algorithm>
#include <system_error>

#include "app/content/FileUrl.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/Engine.hpp"
#include "engine/net/Reachability.hpp"

namespace wobblo {
namespace {

// Left without a body, so a callback that is not an OnCompleteOf does not compile. The
// specialisation recovers the list type, which lets DeliverContents build the right answer inside
// std::visit.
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

}  // namespace

void FileManager::OnSingletonCreate() {
    WatchEngineReset();
    LocalDataManager::LocateDownloadedFile = LocateStoredFile;
    RemoveUnfinishedFiles();
}

void FileManager::WatchEngineReset() {
    FileCache::WatchEngineReset();
    // Both OnSingletonCreate and every Request come through here, so the flag keeps the listener
    // from being registered twice. The call to FileCache stands before the guard and is repeated
    // each time.
    static bool watching = false;
    if (watching) return;
    watching = true;
    // Batches belong to one run of the engine.
    engine::Engine::OnEngineReset([] {
        // Clearing the maps lets go of the batches without going through OnComplete.
        CurrentDownloads.clear();
        DownloadReferences.clear();
    });
}

bool FileManager::GetData(DataComplete onComplete, engine::Object* owner, FMFailureCallback onFail,
                          FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    // The callback becomes one alternative of FMCompleteCallback here. That alternative is the
    // only record of the kind of list wanted, and DeliverContents picks its loader by it.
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

// True means the cache answered. False covers a refused request as well as one still downloading,
// so callers must go by the callbacks to tell these apart.
bool FileManager::Request(FMCompleteCallback onComplete, engine::Object* owner, FMFailureCallback onFail,
                          FMProgressCallback onProgress, bool needDataOnComplete, std::vector<std::string> urls) {
    WatchEngineReset();
    if (urls.empty()) {
        DelegatesExtensions::SafeInvoke(onFail);
        return false;
    }
    // A list of nothing but empty texts passes the check above and ends up with no files: nothing
    // is pending, and it is answered like a cached request.
    const std::vector<std::string> list = WithoutEmptyTexts(std::move(urls));
    // Each URL is classified once, and only what is needed of it kept: the start-up asks for tens
    // of thousands of pictures at a time.
    const std::filesystem::path saveFolder = Utilities::SavePath();
    std::vector<std::string> absolute;
    absolute.reserve(list.size());
    std::string firstId;
    std::vector<std::string> pending;
    // Whether each file is there, so that the batch need not look again.
    std::vector<bool> cached;
    // Runs parallel to `list`, one flag per URL in the same order, because CreateRequest receives
    // both. The loop either adds to both `cached` and `absolute` or leaves the method.
    cached.reserve(list.size());
    // A few files are looked at one by one; thousands through one listing of their folder.
    constexpr std::size_t ListedFrom = 256;
    std::optional<CachePaths::Listing> listing;
    if (list.size() >= ListedFrom) listing.emplace();
    for (const std::string& url : list) {
        FileUrlResult classified = ClassifyFileUrl(url, saveFolder);
        // One URL that cannot be classified refuses the whole request, before anything is
        // delivered, recorded or fetched.
        if (!classified || classified->kind == EFileType::Invalid) {
            DelegatesExtensions::SafeInvoke(onFail);
            return false;
        }
        const bool downloaded = listing ? listing->IsFileDownloaded(*classified) : CachePaths::IsFileDownloaded(*classified);
        if (!downloaded) pending.push_back(url);
        cached.push_back(downloaded);
        if (absolute.empty()) firstId = classified->id;
        // Moving the text out empties it in `classified`, so this comes after the last use of that
        // result.
        absolute.push_back(std::move(classified.url->absolute));
    }
    // A single file lends its own identifier to the batch. IsDownloadInitiated and CancelDownload
    // search by GetBatchId, which has to give the same id for the same URLs.
    const std::string id = absolute.size() == 1 ? firstId : CachePaths::BatchIdOfAbsolute(absolute);

    if (pending.empty()) {
        DelegatesExtensions::SafeInvoke(onProgress, 100.0f);
        DeliverContents({std::move(onComplete)}, absolute, needDataOnComplete, true, nullptr);
        return true;
    }
    // Only missing files need the network, so a partly cached list is tested for those alone. The
    // test precedes the bookkeeping, so a refusal leaves no reference behind.
    if (!std::all_of(pending.begin(), pending.end(), [](const std::string& url) { return engine::Reachability::IsReachable(url); })) {
        DelegatesExtensions::SafeInvoke(onFail);
        return false;
    }

    const std::string ownerKey = OwnerKeyOf(owner);
    // Recorded before joining or starting, so that a batch which ends early is still cleaned up by
    // OnComplete. An owner without a key is not listed, and RemoveReference then finds nothing for
    // it.
    if (!ownerKey.empty()) EnumeratorExtensions::NonDuplicatedAdd(DownloadReferences[ownerKey], id);

    if (auto running = CurrentDownloads.find(id); running != CurrentDownloads.end()) {
        running->second->AppendDownload(list.front(), std::move(onComplete), std::move(onProgress), std::move(onFail), ownerKey);
        return false;
    }
    auto batch = FMDownloadObject::CreateRequest(list, std::move(onComplete), owner, id, std::move(onProgress),
                                                 std::move(onFail), needDataOnComplete, &cached);
    // Registered and listened to before it starts: should the batch end during StartDownload,
    // OnComplete must already find it. The local pointer keeps it alive if its map entry is erased
    // meanwhile.
    CurrentDownloads[id] = batch;
    batch->OnDownloadComplete.AddListener([](FMDownloadObject& obj) { OnComplete(obj); });
    batch->StartDownload();
    return false;
}

bool FileManager::IsDownloadInitiated(const std::vector<std::string>& urls) {
    if (urls.empty()) return false;
    return CurrentDownloads.contains(GetBatchId(urls));
}

bool FileManager::CancelDownload(const std::vector<std::string>& urls) {
    if (urls.empty()) return false;
    auto found = CurrentDownloads.find(GetBatchId(urls));
    if (found == CurrentDownloads.end()) return false;
    // A copy of the pointer, because failing the batch can lead to OnComplete, which erases the
    // map entry; the object must outlive its own call.
    std::shared_ptr<FMDownloadObject> batch = found->second;
    batch->OnFailure();
    return true;
}

void FileManager::OnComplete(FMDownloadObject& obj) {
    // Comes while the batch is still in CurrentDownloads, since RemoveReference silences only a
    // batch it finds there.
    RemoveReference(obj.OwnerKey, &obj);
    // Joiners listed the batch too; it is gone for them as well.
    for (auto it = DownloadReferences.begin(); it != DownloadReferences.end();) {
        // With owner A waiting for b1 and b2 and owner B for b1, the end of b1 leaves A with b2
        // and removes B's entry.
        std::erase(it->second, obj.Id);
        it = it->second.empty() ? DownloadReferences.erase(it) : std::next(it);
    }
    // The pointer is compared as well as the id, so that a different batch registered under the
    // same id stays. Erasing is the last step because it may release the last hold on `obj`.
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
    // The owner goes away: its callbacks are dropped from its batches, but the batches run on for
    // the other owners who joined them, and the files still reach the cache.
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

void FileManager::DeliverContents(const std::vector<FMCompleteCallback>& callbacks, const std::vector<std::string>& urls,
                                  bool needData, bool answeredFromCache, std::function<void()> onDelivered,
                                  DecodedImages* decoded) {
    if (!needData) {
        for (const auto& callback : callbacks) {
            std::visit(
                [answeredFromCache](const auto& call) {
                    using List = typename ListOfCallback<std::decay_t<decltype(call)>>::type;
                    // With no data wanted, the callback can still tell the cases apart: no list at
                    // all means the files were already there, an empty list means they were just
                    // fetched.
                    if (call) call(answeredFromCache ? std::optional<List>() : std::optional<List>(List{}));
                },
                callback);
        }
        DelegatesExtensions::SafeInvoke(onDelivered);
        return;
    }
    auto pictures = std::make_shared<DecodedImages>();
    // Kept behind a shared pointer because `deliver` may run after this method has returned, when
    // the caller's pictures could be gone. The caller's object is left moved from.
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
                    // Silenced callbacks are skipped before any loading, so files are not read for
                    // a caller that has gone.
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
    // Clips load as frame tasks, so one audio callback makes the whole delivery wait for them.
    // Without one, everything is delivered before this method returns.
    const bool wantsAudio = std::any_of(callbacks.begin(), callbacks.end(), [](const FMCompleteCallback& c) {
        return std::holds_alternative<AudioComplete>(c) && IsSet(c);
    });
    if (!wantsAudio) {
        deliver(nullptr);
        return;
    }
    FileCache::LoadAudioListFromCache(Instance(), urls, [deliver](const AudioList& clips) { deliver(&clips); });
}

}  // namespace wobblo
