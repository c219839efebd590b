#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/graphics/ImageDecodePool.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/net/HttpRequest.hpp"

namespace engine {
class AudioClip;
}

namespace wobblo {

using AudioClip = engine::AudioClip;

// What the request operations deliver, one entry per URL. A data entry is none when the stored
// file fails its checksum.
using DataList = std::vector<std::optional<std::string>>;
using VideoList = std::vector<std::string>;
using ImageList = std::vector<std::shared_ptr<engine::Texture>>;
using AudioList = std::vector<std::shared_ptr<AudioClip>>;
// Pictures decoded ahead of their delivery, by absolute URL; each is handed out once.
using DecodedImages = std::map<std::string, std::shared_ptr<engine::Texture>>;

// A completion callback gets none when everything was cached and the caller asked for no contents.
template <class List>
using OnCompleteOf = std::function<void(const std::optional<List>&)>;
using DataComplete = OnCompleteOf<DataList>;
using VideoComplete = OnCompleteOf<VideoList>;
using ImageComplete = OnCompleteOf<ImageList>;
using AudioComplete = OnCompleteOf<AudioList>;
// One caller's completion callback; the request operation it came through fixes its list type.
using FMCompleteCallback = std::variant<DataComplete, VideoComplete, ImageComplete, AudioComplete>;

using FMProgressCallback = std::function<void(float)>;
using FMFailureCallback = std::function<void()>;

inline bool IsSet(const FMCompleteCallback& call) {
    return std::visit([](const auto& f) { return static_cast<bool>(f); }, call);
}
template <class... Args>
bool IsSet(const std::function<void(Args...)>& call) {
    return static_cast<bool>(call);
}

// The key under which the file manager keeps an owner's batches: its instance id as decimal text,
// or the empty text for no owner.
std::string OwnerKeyOf(const engine::Object* owner);

// The batch's progress in percent, truncated to a whole number: `finished` of `total` requests are
// done and the others in flight have the shares of `running` (below 0 before their start, counted
// as 0). A request not yet sent counts as 0.
float BatchProgress(std::size_t finished, std::span<const float> running, std::size_t total);

// One batch of downloads with one progress value and one outcome, shared by every caller that asks
// for the same URLs while it runs.
class FMDownloadObject : public std::enable_shared_from_this<FMDownloadObject> {
public:
    // Callbacks of several callers in the order they joined. Each remembers its owner, so that a
    // screen that goes away silences only itself, not the other screens waiting for the same files.
    template <class F>
    struct CallbackChain {
        struct Entry {
            std::string ownerKey;
            F call;
        };
        std::vector<Entry> entries;

        void Add(std::string ownerKey, F call) {
            if (IsSet(call)) entries.push_back({std::move(ownerKey), std::move(call)});
        }
        void RemoveOwner(const std::string& ownerKey) {
            std::erase_if(entries, [&](const Entry& e) { return e.ownerKey == ownerKey; });
        }
        void Clear() { entries.clear(); }
        bool IsEmpty() const { return entries.empty(); }
    };

    struct FailureListener {
        std::string ownerKey;
        FMFailureCallback call;
    };

    CallbackChain<FMProgressCallback> ProgressCallback;
    CallbackChain<FMCompleteCallback> OnCompleteCallback;
    // Only the latest caller's.
    FailureListener OnFailureCallback;
    // A batch has at most this many transfers in flight, and sends more once a frame for those
    // that ended. Tens of thousands of files at once would each hold a request and its
    // bookkeeping in memory, and the frame would walk them all; the window holds more than the
    // HTTP client's thread gets through in a frame, so that it never waits for the frame.
    static constexpr std::size_t MaxInFlight = 1000;
    // The transfers in flight, in the order they were sent.
    std::vector<std::shared_ptr<engine::HttpRequest>> Requests;
    std::vector<engine::TaskHandle> FrameTasks;
    std::string Id;
    bool NeedDataOnComplete = false;
    // Raised once when the batch ends, successfully or not.
    engine::Event<FMDownloadObject&> OnDownloadComplete;
    // Absolute form, in request order; a pending entry carries its cache-busting query until the end.
    std::vector<std::string> Urls;
    // The pictures of the batch that arrived, decoding on the pool while the others download, when
    // the callers want the contents.
    std::map<std::string, std::shared_ptr<engine::ImageDecodePool::Job>> Decoding;
    bool IsDownloadStarted = false;
    // Requests that finished and were stored.
    int downloadCounter = 0;
    engine::Ref<engine::Object> Owner;
    // Kept apart from Owner: the owner may be gone by the time the batch ends.
    std::string OwnerKey;

    // A batch for `urls` that fetches each URL not cached yet, once however often it is listed.
    // `cached`, when given, says for each URL whether its file is there, as the caller just found.
    static std::shared_ptr<FMDownloadObject> CreateRequest(const std::vector<std::string>& urls,
                                                           FMCompleteCallback onComplete, engine::Object* owner,
                                                           std::string id, FMProgressCallback onProgress,
                                                           FMFailureCallback onFail, bool needDataOnDownload,
                                                           const std::vector<bool>* cached = nullptr);

    // Starts the transfers, run by a frame task on the file manager; only the first call does anything.
    void StartDownload();
    // Another caller joins: its completion and progress callbacks are chained after the others,
    // its failure callback replaces the one before. A URL of no known kind changes nothing.
    void AppendDownload(const std::string& url, FMCompleteCallback onComplete, FMProgressCallback onProgress,
                        FMFailureCallback onFail, std::string ownerKey = {});
    // Ends the batch as failed: progress 0, every request aborted, the failure callback called.
    void OnFailure();
    // Drops the completion and failure callbacks.
    void NullCallBacks();
    // Drops what this owner added: its completion and progress callbacks, and the failure callback
    // when it is this owner's.
    void NullCallBacksOf(const std::string& ownerKey);

    bool HasEnded() const { return _ended; }

private:
    static engine::Task RunTask(std::shared_ptr<FMDownloadObject> self);

    // Sends queued requests until the window is full.
    void SendMore();
    // Takes in the transfers that ended since the last frame; false once the batch ended.
    bool TakeArrived();
    void ReportRunningProgress();
    void OnRequestFinished(const engine::HttpRequest& request);
    void DecodeAhead(const std::string& url);
    void Finish();
    void ReportProgress(float value);
    void StopTasks();
    void End();

    bool _ended = false;
    // Indices into Urls of the files to fetch, and how many of them were sent.
    std::vector<std::size_t> _queue;
    // Where the cache lies, found once for the whole batch.
    std::filesystem::path _saveFolder;
    std::size_t _sent = 0;
    // Transfers that ended, in the order they ended, until the batch's task takes them.
    std::vector<std::shared_ptr<engine::HttpRequest>> _arrived;
};

}  // namespace wobblo
