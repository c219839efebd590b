/*
 * Serves the regular files below one folder over HTTP, for GET and HEAD. Start() binds the port,
 * then runs httplib's loop on its own thread, and a pre-routing handler sends every request to
 * Answer(), which checks the path, reads the file afresh, fills in JSON documents and records the
 * outcome. Handlers run on server threads: _mutex guards the counts and the listener, while _root,
 * _options and _port are set before those threads exist and only read by them.
 */
#include "engine/net/StaticFileServer.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty string, not none, so Answer() serves it with 200.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The search resumes behind the inserted text, so a replacement containing the token cannot loop
// forever. With token X and replacement YY, XaXb becomes YYaXb, the search goes on from index 2
// and the result is YYaYYb. An empty token would match everywhere, so it changes nothing.
void ReplaceAll(std::string& text, std::string_view token, std::string_view replacement) {
    if (token.empty()) return;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size())) {
        text.replace(at, token.size(), replacement);
    }
}

// Compares whole path components, not characters: /srv/data-old is not inside /srv/data. Both
// paths must be canonical already, since a remaining .. or link would count as a plain name.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    return std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end()).first == root.end();
}

std::string Lower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Lets Answer() tell 403 from 404, as ResolveServedPath() refuses without a reason. Only a whole
// segment counts: /a/../b is caught, /a..b is not.
bool NamesParentFolder(std::string_view path) {
    if (path.find('\\') != std::string_view::npos) return true;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t end = rest.find('/');
        if (rest.substr(0, end) == "..") return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

std::optional<fs::path> ResolveServedPath(const fs::path& root, std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return std::nullopt;

    fs::path relative;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment == "..") return std::nullopt;
        // Empty and . segments drop out, so /a//./b.json gives a/b.json. A segment holds no slash,
        // so appending it cannot replace the path with an absolute one.
        if (!segment.empty() && segment != ".") relative /= std::string(segment);
        start = end + 1;
    }
    if (relative.empty()) return std::nullopt;

    // Symbolic links inside the folder are fine as long as they end up inside it too.
    std::error_code error;
    fs::path canonicalRoot = fs::canonical(root, error);
    if (error) return std::nullopt;
    // canonical() fails for a path that does not exist, so missing files end here too. The inside
    // check must follow it, because only then are links resolved.
    fs::path target = fs::canonical(canonicalRoot / relative, error);
    if (error || !IsInside(canonicalRoot, target)) return std::nullopt;
    if (!fs::is_regular_file(target, error)) return std::nullopt;
    return target;
}

std::string ContentTypeForPath(std::string_view path) {
    static const std::map<std::string, std::string> types = {
        {".json", "application/json; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".mp4", "video/mp4"},
        {".avi", "video/x-msvideo"},
        {".txt", "text/plain; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
    };
    // Only the last extension counts, in any case: A.JSON is JSON, a.json.gz is not. The result
    // also decides whether Answer() rewrites the file.
    auto found = types.find(Lower(fs::path(path).extension().string()));
    return found == types.end() ? "application/octet-stream" : found->second;
}

// Answer() writes an accepted value into JSON text, so quotes, slashes and spaces must not pass.
bool IsPlainHostHeader(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

StaticFileServer::StaticFileServer(fs::path root) : StaticFileServer(std::move(root), Options{}) {}

StaticFileServer::StaticFileServer(fs::path root, Options options)
    : _root(std::move(root)), _options(std::move(options)) {}

// The handler holds a pointer to this object, so the server threads must end before its members
// go.
StaticFileServer::~StaticFileServer() { Stop(); }

std::optional<int> StaticFileServer::Start() {
    if (_server) return _port;
    std::error_code error;
    if (!fs::is_directory(_root, error)) return std::nullopt;

    auto server = std::make_unique<httplib::Server>();
    // A client that keeps its connection open would otherwise hold up Stop() for the default five seconds.
    server->set_keep_alive_timeout(1);
    // The library's default also sets SO_REUSEPORT, which would let a second server share a fixed port
    // unnoticed and take half of the requests; rebinding after a restart is all that is wanted.
    server->set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });

    int port = _options.Port == 0 ? server->bind_to_any_port(_options.Host)
                                  : (server->bind_to_port(_options.Host, _options.Port) ? _options.Port : -1);
    if (port <= 0) return std::nullopt;

    // Set only after a successful bind, so a failed Start() can be tried again. The port comes
    // before the thread because Origin() reads it while answering.
    _port = port;
    _server = std::move(server);
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    // Stop() is only heard once the loop runs; the socket already accepts connections meanwhile.
    // The loop starts as soon as its thread does, far sooner than a millisecond, and every start of
    // the program waits here: short naps keep the wait near that.
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    return _port;
}

void StaticFileServer::Stop() {
    if (!_server) return;
    // stop() makes listen_after_bind() return, the join waits for that, and only then may the
    // server go, as the thread uses a bare pointer to it. An empty _server lets Start() run again;
    // the counts and the last port stay.
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

bool StaticFileServer::IsRunning() const { return _server && _server->is_running(); }

std::string StaticFileServer::Origin() const {
    // An IPv6 address needs brackets to keep its colons apart from the port's: ::1 becomes [::1].
    std::string host = _options.Host.find(':') != std::string::npos ? "[" + _options.Host + "]" : _options.Host;
    return "http://" + host + ":" + std::to_string(_port);
}

std::size_t StaticFileServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _requestCounts.find(path);
    return found == _requestCounts.end() ? 0 : found->second;
}

std::map<std::string, std::size_t> StaticFileServer::RequestCounts() const {
    std::lock_guard lock(_mutex);
    return _requestCounts;
}

void StaticFileServer::SetRequestListener(RequestListener listener) {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

void StaticFileServer::Answer(const httplib::Request& request, httplib::Response& response) {
    auto refuse = [&](int status, std::string_view text) {
        response.status = status;
        response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
        Record(request.method, request.path, status);
    };

    if (request.method != "GET" && request.method != "HEAD") {
        response.set_header("Allow", "GET, HEAD");
        return refuse(405, "Method Not Allowed");
    }
    if (NamesParentFolder(request.path)) return refuse(403, "Forbidden");
    auto file = ResolveServedPath(_root, request.path);
    if (!file) return refuse(404, "Not Found");
    auto body = ReadWholeFile(*file);
    if (!body) return refuse(500, "Internal Server Error");

    std::string type = ContentTypeForPath(file->filename().string());
    if (type.starts_with("application/json")) {
        std::string host = request.get_header_value("Host");
        // The origin goes in before RewriteDocument runs, so the callback sees finished addresses.
        // A missing or odd Host header falls back to the bound address.
        ReplaceAll(*body, _options.OriginToken, IsPlainHostHeader(host) ? "http://" + host : Origin());
        if (_options.RewriteDocument) *body = _options.RewriteDocument(request.path, std::move(*body));
    }
    response.status = 200;
    response.set_header("Cache-Control", "no-cache");
    response.set_content(std::move(*body), type);
    Record(request.method, request.path, 200);
}

void StaticFileServer::Record(std::string_view method, const std::string& path, int status) {
    RequestListener listener;
    {
        std::lock_guard lock(_mutex);
        ++_requestCounts[path];
        // Copied under the lock and called outside it, so the listener may call RequestCount() or
        // SetRequestListener() without deadlock, and finds its own request already counted.
        listener = _listener;
    }
    if (listener) listener(method, path, status);
}

}  // namespace engine
