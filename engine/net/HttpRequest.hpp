#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"

namespace engine {

class HttpClient;

// One HTTP GET. Made unsent by Create() so that its owner can set it up first; Send() hands it to
// the HttpClient, which moves it forward once a frame on the main thread. It completes once: with
// a 2xx status it succeeds, anything else (a network or TLS error, a non-2xx status, a cancel)
// fails it with an error text. Frame tasks wait for it with `co_await WaitFor(request)`.
class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    static std::shared_ptr<HttpRequest> Create(std::string url);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Streams the body into this file instead of memory. The bytes go to a temporary file in the
    // same folder, renamed over `file` only when the whole body arrived with a 2xx status, so the
    // file is never seen half-written, not even after a crash. With `durable` the bytes also reach
    // the disk before the rename, which costs a flush per file; a cache that can fetch a file again
    // after a power cut does without. Only before Send().
    void SetDestination(std::filesystem::path file, bool durable = true);
    // A body longer than this fails the request as soon as the excess arrives, so a server cannot
    // make the program hold more than it asked for. 0, the default, sets no limit. Only before Send().
    void SetMaxBytes(std::uint64_t bytes) { _maxBytes = bytes; }
    const std::optional<std::filesystem::path>& Destination() const { return _destination; }

    // Starts the transfer; later calls do nothing.
    void Send();
    // Stops the transfer: the request completes at once as failed with the error "cancelled", and
    // nothing more happens to it. Does nothing once it is done.
    void Cancel();

    const std::string& Url() const { return _url; }
    // The address that answered, after redirects.
    const std::string& EffectiveUrl() const { return _effectiveUrl; }
    bool IsStarted() const { return _started; }
    // 0 until a response arrived.
    long StatusCode() const { return _status; }
    // 10, 11, 20 or 30 for HTTP/1.0, 1.1, 2 and 3; 0 until a response arrived.
    int HttpVersion() const { return _httpVersion; }

    // The body received so far; stays empty when streaming to a file.
    const std::vector<std::uint8_t>& Bytes() const { return _body; }
    std::string Text() const { return {_body.begin(), _body.end()}; }
    std::uint64_t DownloadedBytes() const { return _downloaded; }
    // The announced body size, when the server gave one.
    std::optional<std::uint64_t> TotalBytes() const { return _total; }
    // -1 before Send(); while running the share of the announced size received (0 while the size
    // is unknown); 1 once done.
    float DownloadProgress() const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::string url);

    // Called by the client while the transfer runs; false aborts it.
    bool Receive(const char* data, std::size_t size);
    void UpdateProgress(std::uint64_t downloaded, std::optional<std::uint64_t> total);
    // Settles the transfer: `error` is empty when the transport succeeded.
    void Settle(std::string error);
    // Moves the finished file into place; the error text, or empty.
    std::string CommitFile();
    void DiscardFile();

    std::string _url;
    std::string _effectiveUrl;
    bool _started = false;
    long _status = 0;
    int _httpVersion = 0;
    std::vector<std::uint8_t> _body;
    std::uint64_t _downloaded = 0;
    std::optional<std::uint64_t> _total;
    std::uint64_t _maxBytes = 0;

    std::optional<std::filesystem::path> _destination;
    bool _durable = true;
    std::string _partialPath;
    int _partialFd = -1;

    // The client's transfer state (a CURL easy handle and what must outlive it).
    void* _easy = nullptr;
    std::shared_ptr<const std::string> _caBundle;
    // libcurl reads the connect-to list during the transfer without copying it.
    std::shared_ptr<const void> _connectTo;
    // libcurl's words for a failed transfer (CURL_ERROR_SIZE bytes).
    char _errorText[256] = {};
    // Ours, for what failed on this side (the file, the setup); wins over libcurl's.
    std::string _failure;
};

}  // namespace engine
