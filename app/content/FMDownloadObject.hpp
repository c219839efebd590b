#pragma once

#include <functional>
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

// The batch's progress from its requests' progress (each -1 before its start, 0 to 1 while it
// runs): the mean times 100, truncated to a whole number.
float BatchProgress(std::span<const float> requestProgress);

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
    std::vector<std::shared_ptr<engine::HttpRequest>> Requests;
    std::vector<engine::TaskHandle> FrameTasks;
    std::string Id;
    bool NeedDataOnComplete = false;
    // Raised once when the batch ends, successfully or not.
    engine::Event<FMDownloadObject&> OnDownloadComplete;
    // Absolute form, in request order; a pending entry carries its cache-busting query until the end.
    std::vector<std::string> Urls;
    bool IsDownloadStarted = false;
    int downloadCounter = 0;
    engine::Ref<engine::Object> Owner;
    // Kept apart from Owner: the owner may be gone by the time the batch ends.
    std::string OwnerKey;

    // A batch for `urls`, with one unsent GET for each URL that is not cached yet.
    static std::shared_ptr<FMDownloadObject> CreateRequest(const std::vector<std::string>& urls,
                                                           FMCompleteCallback onComplete, engine::Object* owner,
                                                           std::string id, FMProgressCallback onProgress,
                                                           FMFailureCallback onFail, bool needDataOnDownload);

    // Sends the requests as frame tasks on the file manager; only the first call does anything.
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
    static engine::Task RequestTask(std::shared_ptr<FMDownloadObject> self, std::shared_ptr<engine::HttpRequest> request);
    static engine::Task ProgressTask(std::shared_ptr<FMDownloadObject> self);

    void OnRequestFinished(const engine::HttpRequest& request);
    void Finish();
    void ReportProgress(float value);
    void StopTasks();
    void End();

    bool _ended = false;
};

}  // namespace wobblo
