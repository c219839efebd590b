#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/net/ReceivedBytes.hpp"

namespace engine {

class HttpClient;
class TransferThread;
class DownloadStore;
struct TransferSetup;

// One HTTP GET. Made unsent by Create() so that its owner can set it up first; Send() hands it to
// the HttpClient, whose transfer thread moves it while the main thread draws; it completes on the
// main thread, in a frame, once: with a 2xx status it succeeds, anything else (a network or TLS
// error, a non-2xx status, a cancel) fails it with an error text. Frame tasks wait for it with
// `co_await WaitFor(request)`. Every method is for the main thread.
class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    static std::shared_ptr<HttpRequest> Create(std::string url);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Stores the body in this file instead of keeping it. The file appears only when the whole
    // body arrived with a 2xx status, and before the request completes, so it is never seen
    // half-written, not even after a crash. With `durable` the bytes also reach the disk first,
    // which costs a flush per file; a cache that can fetch a file again after a power cut does
    // without. Only before Send().
    void SetDestination(std::filesystem::path file, bool durable = true);
    // A body longer than this fails the request as soon as the excess arrives, so a server cannot
    // make the program hold more than it asked for. 0, the default, sets no limit. Only before Send().
    void SetMaxBytes(std::uint64_t bytes) { _maxBytes = bytes; }
    const std::optional<std::filesystem::path>& Destination() const { return _destination; }

    // Starts the transfer; later calls do nothing.
    void Send();
    // Stops the transfer: the request completes at once as failed with the error "cancelled", and
    // nothing more happens to it. A body that had already arrived whole is still stored in its
    // destination; a part of one is not. Does nothing once it is done.
    void Cancel();

    const std::string& Url() const { return _url; }
    // The address that answered, after redirects.
    const std::string& EffectiveUrl() const { return _effectiveUrl; }
    bool IsStarted() const { return _started; }
    // 0 until the request is done.
    long StatusCode() const { return _status; }
    // 10, 11, 20 or 30 for HTTP/1.0, 1.1, 2 and 3; 0 until the request is done.
    int HttpVersion() const { return _httpVersion; }

    // The body, once done; stays empty when stored in a file.
    const std::vector<std::uint8_t>& Bytes() const { return IsDone() ? _body : _nothing; }
    std::string Text() const { return {Bytes().begin(), Bytes().end()}; }
    // Bytes received so far, also while the transfer runs.
    std::uint64_t DownloadedBytes() const;
    // The announced body size, when the server gave one.
    std::optional<std::uint64_t> TotalBytes() const;
    // -1 before Send(); while running the share of the announced size received as of the last
    // frame (0 while the size is unknown), so that everything read in one frame agrees; 1 once done.
    float DownloadProgress() const;

private:
    friend class HttpClient;
    friend class TransferThread;
    friend class DownloadStore;
    explicit HttpRequest(std::string url);

    // What the transfer thread found out, handed to the main thread with the request.
    struct Outcome {
        std::string error;
        long status = 0;
        int httpVersion = 0;
        std::string effectiveUrl;
    };

    // Transfer thread, while the transfer runs: takes a piece of the body; false aborts it.
    bool Receive(const char* data, std::size_t size);
    // Store workers, or the main thread on a cancel: puts the whole body into the destination.
    void StoreBody();
    // Main thread, once a frame: takes the share received into the progress.
    void UpdateProgress();
    // Main thread: settles the request with what the transfer thread found (`_outcome`).
    void Settle();
    // With `_lock` held.
    std::string CommitFile();
    void DiscardFile();

    std::string _url;
    std::string _effectiveUrl;
    bool _started = false;
    long _status = 0;
    int _httpVersion = 0;
    std::uint64_t _maxBytes = 0;
    std::optional<std::filesystem::path> _destination;
    bool _durable = true;
    static inline const std::vector<std::uint8_t> _nothing{};

    // The main thread, the transfer thread and a store worker meet here; the lock guards the
    // body as it arrives, the file and the flags.
    std::mutex _lock;
    ReceivedBytes _received;
    // Main thread: the body once done.
    std::vector<std::uint8_t> _body;
    // A body too large to keep in memory goes on into a temporary file beside the destination.
    std::string _partialPath;
    int _partialFd = -1;
    bool _cancelled = false;
    // The body arrived whole with a 2xx status and waits for a store worker.
    bool _awaitingStore = false;
    // Set once the body is in its destination, or why it could not be put there.
    bool _stored = false;
    std::string _storeError;
    std::atomic<std::uint64_t> _downloaded{0};
    // -1 while unknown.
    std::atomic<std::int64_t> _total{-1};
    // Frozen when the request is done, so what the main thread reads stays put.
    std::uint64_t _settledBytes = 0;

    // Made on the main thread at Send(): how the transfer is set up, and what libcurl reads during
    // it without copying (the authorities, the connect-to list).
    std::shared_ptr<const TransferSetup> _setup;
    std::shared_ptr<const std::string> _caBundle;
    std::shared_ptr<const void> _connectTo;
    // Written by the transfer thread before it hands the request over, read by the main thread after.
    Outcome _outcome;
    // Transfer thread only: the transfer (a CURL easy handle).
    void* _easy = nullptr;
    // libcurl's words for a failed transfer (CURL_ERROR_SIZE bytes).
    char _errorText[256] = {};
    // Ours, for what failed on this side (the file, a limit); wins over libcurl's.
    std::string _failure;
    // Main thread only: where the client keeps it among the active requests.
    std::size_t _activeIndex = 0;
};

}  // namespace engine
