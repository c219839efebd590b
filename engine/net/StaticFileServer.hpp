#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace engine {

// A small HTTP server for the files of one folder, on a background thread. It lets the program and
// the content tool offer a content folder on loopback, so that everything is fetched through the same
// HTTP path as from a real content server.
//
// JSON documents may name their own server with a placeholder instead of a fixed origin; the server
// writes the origin the client used (its Host header) in its place, so one folder works on any port.
class StaticFileServer {
public:
    // The placeholder the documents of our content hold where their server's origin goes.
    static constexpr std::string_view kOriginToken = "{{origin}}";

    struct Options {
        std::string Host = "127.0.0.1";
        // 0 takes any free port.
        int Port = 0;
        std::string OriginToken{kOriginToken};
        // Changes each JSON document (named by its request path) after the origin is written in,
        // on the server thread; none serves the documents as they are.
        std::function<std::string(std::string_view path, std::string document)> RewriteDocument{};
    };

    // Called on a server thread after each request has been answered.
    using RequestListener = std::function<void(std::string_view method, std::string_view path, int status)>;

    explicit StaticFileServer(std::filesystem::path root);
    StaticFileServer(std::filesystem::path root, Options options);
    ~StaticFileServer();

    StaticFileServer(const StaticFileServer&) = delete;
    StaticFileServer& operator=(const StaticFileServer&) = delete;

    // The bound port, or none when the folder is missing or the address cannot be bound. Starting a
    // running server returns its port.
    std::optional<int> Start();
    // Waits until the server thread has ended; safe to call when not running.
    void Stop();

    bool IsRunning() const;
    int Port() const { return _port; }
    // "http://HOST:PORT" of the bound address.
    std::string Origin() const;

    // Requests seen per decoded path, answered or refused.
    std::size_t RequestCount(const std::string& path) const;
    std::map<std::string, std::size_t> RequestCounts() const;
    void SetRequestListener(RequestListener listener);

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    void Record(std::string_view method, const std::string& path, int status);

    std::filesystem::path _root;
    Options _options;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::map<std::string, std::size_t> _requestCounts;
    RequestListener _listener;
};

// The file below root that a decoded request path names, or none when the path leaves the folder
// (a ".." segment, a backslash, a NUL, a symbolic link pointing outside) or names no regular file.
std::optional<std::filesystem::path> ResolveServedPath(const std::filesystem::path& root, std::string_view path);

// The media type the server sends for a file name.
std::string ContentTypeForPath(std::string_view path);

// A Host header value that is a plain host name or address with an optional port, nothing else.
bool IsPlainHostHeader(std::string_view host);

}  // namespace engine
