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
    // Transfers handed to libcurl at once; the others wait their turn in order. libcurl walks its
    // transfers on every step, also those only queued for a connection, so thousands of them
    // would cost more than the downloads.
    std::size_t maxTransfers = 32;
    // Connection redirections in libcurl's form "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT": a
    // transfer to HOST:PORT connects elsewhere while its URL and Host header stay as they are. Lets
    // an origin that stored documents name stay valid when the server behind it had to move.
    std::vector<std::string> connectTo;
};

// GET requests over libcurl's multi interface, moved by a transfer thread of their own (see
// TransferThread), with bodies that belong in files stored by a few workers; they complete once a
// frame in a system of the current engine (installed by the first Send()), on the main thread, so
// listeners and frame tasks see them there and need no locks. TLS always verifies the peer and the
// host name, against the system's authorities plus the one in the setting "ca_file" when it is set.
// Only http and https are spoken, also in redirects; HTTP/2 is used where the server offers it over
// TLS.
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

    // Completes the requests that finished since the last call. The engine system calls it each
    // frame; without an engine, the caller does.
    static void Poll();
    // Sleeps until a request finished or `timeout` passed (the whole timeout when finished ones
    // already wait for the next Poll). For headless tools and tests that would otherwise spin, and
    // for a frame loop's wait for its next frame; never inside a frame.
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
    static void Remember(const std::shared_ptr<HttpRequest>& request);
    static void Forget(const HttpRequest& request);
};

}  // namespace engine
