#include "engine/net/HttpRequest.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/net/HttpClient.hpp"

namespace engine {
namespace {

// Bodies up to this size are kept in memory until they are stored; a larger one goes on into its
// temporary file as it arrives, so a video does not have to fit in memory.
constexpr std::size_t kKeptInMemory = 1 << 20;
// A body of no limit is given its announced size at once only up to this much.
constexpr std::uint64_t kBelievedSize = 16 << 20;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A file of no name in the destination's folder (created when missing), or -1.
int OpenUnnamed(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    }
    return fd;
}

// A named temporary file beside `destination`, or -1 with `path` empty.
int OpenPartial(const std::filesystem::path& destination, std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(destination.parent_path(), ignored);
    // The leading dot and the suffix keep a file left by a crash apart from real ones.
    std::string pattern =
        (destination.parent_path() / ("." + destination.filename().string() + ".XXXXXX.part")).string();
    const int fd = ::mkostemps(pattern.data(), 5, O_CLOEXEC);
    path = fd >= 0 ? pattern : std::string();
    return fd;
}

// The whole file in one step: written unnamed and then given its name, which is one change to the
// folder instead of the two of a temporary name and a rename, and leaves nothing behind when the
// program is cut off. False when the system offers no unnamed files there or the name is taken.
bool TryWriteUnnamed(const std::filesystem::path& destination, const ReceivedBytes& bytes, bool durable,
                     std::string& error) {
    const int fd = OpenUnnamed(destination.parent_path());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.Data(), bytes.Size()) && (!durable || ::fsync(fd) == 0);
    if (!ok) error = Failure("cannot write", destination);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const bool linked = ok && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0;
    ::close(fd);
    return linked || !ok;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Create(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

HttpRequest::HttpRequest(std::string url) : _url(std::move(url)), _effectiveUrl(_url) {}

HttpRequest::~HttpRequest() { DiscardFile(); }

void HttpRequest::SetDestination(std::filesystem::path file, bool durable) {
    if (_started) return;
    _destination = std::move(file);
    _durable = durable;
}

void HttpRequest::Send() {
    if (_started || IsDone()) return;
    _started = true;
    HttpClient::Start(shared_from_this());
}

void HttpRequest::Cancel() {
    if (IsDone()) return;
    // Keeps this alive while the client lets go of it.
    auto self = shared_from_this();
    {
        std::lock_guard lock(_lock);
        _cancelled = true;
        if (_awaitingStore) {
            // Whole and good: it is kept, as it would have been a moment later.
            _awaitingStore = false;
            _storeError = CommitFile();
            _stored = _storeError.empty();
        } else if (!_stored) {
            DiscardFile();
        }
        _body = _received.Take();
    }
    if (_started) HttpClient::Stop(*this);
    _settledBytes = _downloaded.load(std::memory_order_relaxed);
    Fail("cancelled");
}

std::uint64_t HttpRequest::DownloadedBytes() const {
    return IsDone() ? _settledBytes : _downloaded.load(std::memory_order_relaxed);
}

std::optional<std::uint64_t> HttpRequest::TotalBytes() const {
    const std::int64_t total = _total.load(std::memory_order_relaxed);
    return total >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total)) : std::nullopt;
}

float HttpRequest::DownloadProgress() const {
    if (IsDone()) return 1;
    if (!_started) return -1;
    return GetProgress();
}

void HttpRequest::UpdateProgress() {
    const std::int64_t total = _total.load(std::memory_order_relaxed);
    if (total <= 0) return;
    SetProgress(static_cast<float>(std::min<double>(1.0, double(_downloaded.load(std::memory_order_relaxed)) / double(total))));
}

bool HttpRequest::Receive(const char* data, std::size_t size) {
    std::lock_guard lock(_lock);
    if (_cancelled) return false;
    const std::uint64_t downloaded = _downloaded.load(std::memory_order_relaxed);
    if (_maxBytes > 0 && downloaded + size > _maxBytes) {
        _failure = "the body is larger than " + std::to_string(_maxBytes) + " bytes";
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    if (_destination && _partialFd < 0 && _received.Size() + size > kKeptInMemory) {
        _partialFd = OpenPartial(*_destination, _partialPath);
        if (_partialFd < 0) {
            _failure = Failure("cannot create a file in", _destination->parent_path());
            return false;
        }
        if (!WriteAll(_partialFd, _received.Data(), _received.Size())) {
            _failure = Failure("cannot write", _partialPath);
            return false;
        }
        _received.Clear();
    }
    // An announced size is only believed up to what the request would keep anyway.
    if (_received.IsEmpty() && _partialFd < 0) {
        const std::int64_t total = _total.load(std::memory_order_relaxed);
        const std::uint64_t believed = _destination ? kKeptInMemory : _maxBytes > 0 ? _maxBytes : kBelievedSize;
        if (total > 0 && static_cast<std::uint64_t>(total) <= believed) _received.Reserve(static_cast<std::size_t>(total));
    }
    if (_partialFd >= 0) {
        if (!WriteAll(_partialFd, bytes, size)) {
            _failure = Failure("cannot write", _partialPath);
            return false;
        }
    } else if (!_received.Append(bytes, size)) {
        _failure = "no memory for the body";
        return false;
    }
    _downloaded.store(downloaded + size, std::memory_order_relaxed);
    return true;
}

void HttpRequest::StoreBody() {
    std::lock_guard lock(_lock);
    if (!_awaitingStore) return;
    _awaitingStore = false;
    _storeError = CommitFile();
    _stored = _storeError.empty();
}

void HttpRequest::Settle() {
    if (IsDone()) return;
    _status = _outcome.status;
    _httpVersion = _outcome.httpVersion;
    if (!_outcome.effectiveUrl.empty()) _effectiveUrl = std::move(_outcome.effectiveUrl);
    std::string error = std::move(_outcome.error);
    if (error.empty() && (_status < 200 || _status > 299)) error = "HTTP " + std::to_string(_status);
    {
        std::lock_guard lock(_lock);
        if (_destination && error.empty() && !_stored) error = _storeError.empty() ? "the body was not stored" : _storeError;
        if (_destination && !error.empty()) DiscardFile();
        _body = _received.Take();
    }
    _settledBytes = _downloaded.load(std::memory_order_relaxed);
    if (!error.empty()) {
        Fail(std::move(error));
        return;
    }
    Complete();
}

std::string HttpRequest::CommitFile() {
    const std::filesystem::path& destination = *_destination;
    if (_partialFd < 0) {
        std::string error;
        if (TryWriteUnnamed(destination, _received, _durable, error)) {
            _received.Clear();
            return error;
        }
        // The name is taken (a file fetched again) or the folder takes no unnamed files: the
        // temporary name and a rename over it.
        _partialFd = OpenPartial(destination, _partialPath);
        if (_partialFd < 0) return Failure("cannot create a file in", destination.parent_path());
        if (!WriteAll(_partialFd, _received.Data(), _received.Size())) {
            std::string failure = Failure("cannot write", _partialPath);
            DiscardFile();
            return failure;
        }
        _received.Clear();
    }
    bool ok = !_durable || ::fsync(_partialFd) == 0;
    ok = ::close(_partialFd) == 0 && ok;
    _partialFd = -1;
    if (ok && ::rename(_partialPath.c_str(), destination.c_str()) == 0) {
        _partialPath.clear();
        return {};
    }
    std::string failure = Failure("cannot store", destination);
    DiscardFile();
    return failure;
}

// Resets both members, so repeated calls do nothing.
void HttpRequest::DiscardFile() {
    if (_partialFd >= 0) ::close(_partialFd);
    _partialFd = -1;
    if (!_partialPath.empty()) ::unlink(_partialPath.c_str());
    _partialPath.clear();
}

}  // namespace engine
