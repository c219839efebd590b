#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.hpp"

namespace engine {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{15000};
    // A transfer slower than `lowSpeedLimit` bytes per second for `lowSpeedTime` is given up:
    // a stalled server must not keep a download hanging forever, while a slow line still works.
    long lowSpeedLimit = 1;
    std::chrono::seconds lowSpeedTime{30};
    long maxRedirects = 10;
    // Parallel connections per host; further transfers wait in the queue, and over HTTP/2 they
    // share one connection anyway.
    long maxHostConnections = 6;
    // Connection redirections in libcurl's form "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT": a
    // transfer to HOST:PORT connects elsewhere while its URL and Host header stay as they are. Lets
    // an origin that stored documents name stay valid when the server behind it had to move.
    std::vector<std::string> connectTo;
};

// GET requests over libcurl's multi interface. Transfers advance and end once a frame in a system
// of the current engine (installed by the first Send()), and the frame loop may advance them while
// it waits for the next frame, all on the main thread: nothing blocks and nothing is locked. TLS always verifies the peer and the host name, against the system's authorities plus
// the one in the setting "ca_file" when it is set. Only http and https are spoken, also in
// redirects; HTTP/2 is used where the server offers it over TLS.
//
// When the engine the client runs on goes away, every transfer is dropped without notifying
// anyone, and the next engine starts with none.
class HttpClient {
public:
    // Create() and Send() in one.
    static std::shared_ptr<HttpRequest> Get(std::string url);
    // A GET whose body is streamed into `file` (see HttpRequest::SetDestination).
    static std::shared_ptr<HttpRequest> Download(std::string url, std::filesystem::path file);

    static const HttpOptions& Options();
    // Applies to requests sent afterwards.
    static void SetOptions(const HttpOptions& options);

    // Requests sent and not yet done.
    static std::size_t ActiveCount();

    // Moves every transfer forward without waiting and completes the finished ones. The engine
    // system calls it each frame; without an engine, the caller does.
    static void Poll();
    // Moves the transfers forward without completing any: what ends is settled by the next Poll,
    // in a frame. For the time between frames, so that a frame loop paced to its frame rate does
    // not hold the transfers to one step a frame.
    static void Advance();
    // Sleeps until a transfer has something to do or `timeout` passed. For headless tools and
    // tests that would otherwise spin, and for a frame loop's wait for its next frame (with
    // Advance); never inside a frame.
    static void WaitForActivity(std::chrono::milliseconds timeout);

    // "wobblo/<application version>".
    static std::string UserAgent();
    // The system's trusted authorities with the one in `extraFile` added, as one PEM text for
    // CURLOPT_CAINFO_BLOB; nullptr with `error` set when the file cannot be read. Main thread.
    static std::shared_ptr<const std::string> TrustedRootsWith(const std::string& extraFile, std::string& error);

private:
    friend class HttpRequest;
    static void Start(const std::shared_ptr<HttpRequest>& request);
    static void Stop(HttpRequest& request);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
};

}  // namespace engine
