/*
 * Carries one download from creation to its single outcome. The client feeds body chunks to
 * Receive(), which collects them in memory or in a temporary file, and ends with Settle(), which
 * judges the status, moves the file into place and completes or fails the operation. Every path
 * that does not succeed, destruction included, passes through DiscardFile(), so no partial file
 * stays behind while the program runs on.
 */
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

// write() may take only part of the data, so it repeats from where it stopped; an interrupted call
// is simply tried again.
bool WriteAll(int fd, const char* data, std::size_t size) {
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
    // Detaches the transfer before the file is closed, so no more data can arrive for it.
    if (_started) HttpClient::Stop(*this);
    DiscardFile();
    Fail("cancelled");
}

float HttpRequest::DownloadProgress() const {
    if (IsDone()) return 1;
    if (!_started) return -1;
    return GetProgress();
}

bool HttpRequest::Receive(const char* data, std::size_t size) {
    // Checked before storing: with a limit of 1000 and 900 bytes received, a chunk of 100 is kept
    // and one of 101 is refused whole.
    if (_maxBytes > 0 && _downloaded + size > _maxBytes) {
        _failure = "the body is larger than " + std::to_string(_maxBytes) + " bytes";
        return false;
    }
    if (_destination) {
        if (_partialFd < 0) {
            std::error_code ignored;
            std::filesystem::create_directories(_destination->parent_path(), ignored);
            // The leading dot and the suffix keep a file left by a crash apart from real ones.
            std::string pattern =
                (_destination->parent_path() / ("." + _destination->filename().string() + ".XXXXXX.part")).string();
            // The 5 is the length of ".part", which follows the X's; the call writes the chosen
            // name back into `pattern`.
            _partialFd = ::mkostemps(pattern.data(), 5, O_CLOEXEC);
            if (_partialFd < 0) {
                _failure = "cannot create a file in " + _destination->parent_path().string() + ": " +
                           std::strerror(errno);
                return false;
            }
            _partialPath = pattern;
        }
        if (!WriteAll(_partialFd, data, size)) {
            _failure = "cannot write " + _partialPath + ": " + std::strerror(errno);
            return false;
        }
    } else {
        _body.insert(_body.end(), data, data + size);
    }
    _downloaded += size;
    return true;
}

void HttpRequest::UpdateProgress(std::uint64_t downloaded, std::optional<std::uint64_t> total) {
    _downloaded = downloaded;
    _total = total;
    // An announced size of 0 is skipped to avoid dividing by it. 500 of 2000 bytes gives 0.25.
    if (total && *total > 0) SetProgress(static_cast<float>(std::min<double>(1.0, double(downloaded) / double(*total))));
}

void HttpRequest::Settle(std::string error) {
    if (IsDone()) return;
    // A transport error keeps its own text; the status counts only when the transfer itself
    // succeeded.
    if (error.empty() && (_status < 200 || _status > 299)) error = "HTTP " + std::to_string(_status);
    if (error.empty() && _destination) error = CommitFile();
    if (!error.empty()) {
        DiscardFile();
        Fail(std::move(error));
        return;
    }
    Complete();
}

std::string HttpRequest::CommitFile() {
    // An empty body still makes its (empty) file.
    if (_partialFd < 0 && !Receive("", 0)) return _failure;
    bool ok = !_durable || ::fsync(_partialFd) == 0;
    // close() stands first so that it runs even after a failed flush.
    ok = ::close(_partialFd) == 0 && ok;
    _partialFd = -1;
    if (ok && ::rename(_partialPath.c_str(), _destination->c_str()) == 0) {
        // Cleared so that DiscardFile() has nothing to remove; after a failed rename the path
        // stays set and Settle() deletes the file.
        _partialPath.clear();
        return {};
    }
    return "cannot store " + _destination->string() + ": " + std::strerror(errno);
}

// Resets both members, so repeated calls do nothing.
void HttpRequest::DiscardFile() {
    if (_partialFd >= 0) ::close(_partialFd);
    _partialFd = -1;
    if (!_partialPath.empty()) ::unlink(_partialPath.c_str());
    _partialPath.clear();
}

}  // namespace engine
