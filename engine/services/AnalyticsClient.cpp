/*
 * Writes each event as one JSON line at the end of a local file. Logging stamps the time, tags the
 * parameters with their types and passes the line on to be appended; appending makes the folder,
 * rotates a file that would grow too large, opens it, and writes until the whole line is out. Two
 * flags last between calls: whether the end of the file has been checked, and whether a warning
 * was logged.
 */
#include "engine/services/AnalyticsClient.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // `tm` counts years from 1900 and months from 0, so 126 and 0 print as 2026-01. The
    // milliseconds are the remainder of the same instant, padded to three digits.
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

using Line = nlohmann::ordered_json;

// Each alternative of Value has its own overload; a new alternative without one does not compile.
Line Typed(const AnalyticsClient::Value& value) {
    struct Visitor {
        Line operator()(const std::string& text) const { return {{"type", "text"}, {"value", text}}; }
        Line operator()(long long number) const { return {{"type", "integer"}, {"value", number}}; }
        Line operator()(double number) const { return {{"type", "number"}, {"value", number}}; }
    };
    return std::visit(Visitor{}, value);
}

// True when the file is missing, empty or ends with a line break.
bool EndsWithLineBreak(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return true;
    char last = '\n';
    // pread leaves the file offset alone. A failed read counts as a line break, so no extra one is
    // added.
    return ::pread(fd, &last, 1, info.st_size - 1) != 1 || last == '\n';
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::filesystem::path file, std::uintmax_t rotateBytes)
    : _file(std::move(file)), _rotateBytes(rotateBytes) {}

bool AnalyticsClient::LogEvent(std::string_view name, const Parameters& parameters) {
    Line event = {{"time", UtcNow()}, {"event", name}};
    Line params = Line::object();
    // When a key comes twice, the later value replaces the earlier one.
    for (const auto& [key, value] : parameters) params[key] = Typed(value);
    event["params"] = std::move(params);
    if (!_userId.empty()) event["user"] = _userId;
    // Replacing invalid UTF-8 keeps a stray byte in a name from losing the whole event.
    return Append(event.dump(-1, ' ', false, Line::error_handler_t::replace) + "\n");
}

bool AnalyticsClient::Append(const std::string& line) {
    std::error_code error;
    // An error here is not reported at once; opening the file below then fails and gives the
    // reason.
    std::filesystem::create_directories(_file.parent_path(), error);
    if (_rotateBytes > 0) {
        const std::uintmax_t size = std::filesystem::file_size(_file, error);
        // A missing file sets `error` and is not rotated, and an empty one takes even a line
        // larger than the limit. With a limit of 1000 and 950 bytes present, a line of 50 still
        // fits and one of 51 rotates.
        if (!error && size > 0 && size + line.size() > _rotateBytes) {
            std::filesystem::path older = _file;
            older += ".1";
            std::filesystem::rename(_file, older, error);
            if (error) {
                Drop("cannot rotate: " + error.message());
                return false;
            }
            // The next file starts empty, so there is no cut line to look for.
            _checkedTail = true;
        }
    }
    // Reading is needed as well as writing, for the look at the last byte.
    const int fd = ::open(_file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Drop(std::strerror(errno));
        return false;
    }
    std::string text = line;
    // A crash can leave the last line cut; the first event of a run begins on a fresh line.
    if (!_checkedTail) {
        _checkedTail = true;
        if (!EndsWithLineBreak(fd)) text.insert(text.begin(), '\n');
    }
    std::size_t done = 0;
    bool ok = true;
    // write may take only part of the text, so it goes on from `done`; a call interrupted by a
    // signal is repeated.
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (!ok) {
        // errno is used before close, which could change it.
        Drop(std::strerror(errno));
        // What reached the file may be a cut line; the next event looks again.
        _checkedTail = false;
    }
    ::close(fd);
    return ok;
}

void AnalyticsClient::Drop(const std::string& reason) {
    if (_warned) return;
    _warned = true;
    Log::Warning("Analytics events for " + _file.string() + " are dropped: " + reason);
}

std::vector<nlohmann::json> AnalyticsClient::ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line parses to a discarded value, which is not an object.
        // A file that cannot be opened gives an empty list.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) events.push_back(std::move(event));
    }
    return events;
}

}  // namespace engine
