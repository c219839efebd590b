#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One analytics service that keeps its events on the device: every event is one JSON object on
// its own line, appended to a file of the data folder. Nothing is sent anywhere.
//
// A line is {"time": "2026-01-31T09:15:02.120Z", "event": NAME, "params": {KEY: {"type": T,
// "value": V}}} with T one of "text", "integer", "number"; a user id, once set, is added as "user".
//
// When the file would grow past its size limit it is renamed to FILE.1 (replacing an older one)
// and a new file begins. A line cut short by a crash is left as it is and skipped by readers; the
// next event starts on a line of its own. A file that cannot be written drops the event, with one
// log line for the life of the client.
class AnalyticsClient {
public:
    using Value = std::variant<std::string, long long, double>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    AnalyticsClient(std::filesystem::path file, std::uintmax_t rotateBytes);

    void SetUserId(std::string id) { _userId = std::move(id); }
    // False when the event was dropped.
    bool LogEvent(std::string_view name, const Parameters& parameters = {});

    const std::filesystem::path& File() const { return _file; }

    // The events of a file in order; lines that are not whole JSON objects are skipped.
    static std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file);

private:
    bool Append(const std::string& line);
    void Drop(const std::string& reason);

    std::filesystem::path _file;
    std::uintmax_t _rotateBytes;
    std::string _userId;
    bool _checkedTail = false;
    bool _warned = false;
};

}  // namespace engine
