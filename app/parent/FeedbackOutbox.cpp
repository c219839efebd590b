/*
 * Stores each feedback report as a JSON file in the outbox folder and reads the files back for
 * sending. Keep writes a report and returns the Letter with its path, Waiting rebuilds such
 * letters from the folder, and Remove deletes the file a letter names. No list is held in memory,
 * so the folder alone decides what is still waiting.
 */
#include "app/parent/FeedbackOutbox.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A report's file is small; anything much larger in the folder is not one of ours.
constexpr std::size_t kMaxLetterBytes = 1u << 20;

std::string UtcNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    // The result has 20 characters for a four-digit year, which fits the buffer with its
    // terminator.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<FeedbackOutbox::Letter> ReadLetter(const fs::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so a link is refused even when it points to a regular
    // file. A failing file_size returns the largest value of its type, which the size limit then
    // refuses as well.
    if (!fs::is_regular_file(fs::symlink_status(file, error)) || fs::file_size(file, error) > kMaxLetterBytes) return std::nullopt;
    const auto bytes = engine::AtomicFile::Read(file);
    if (!bytes) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the next check.
    const Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object() || !json.value("subject", Json()).is_string() || !json.value("body", Json()).is_string() ||
        !json.value("to", Json()).is_array() || json["to"].empty())
        return std::nullopt;
    FeedbackOutbox::Letter letter{file, json["subject"], {}, json["body"], json.value("written", std::string())};
    for (const Json& to : json["to"]) {
        if (!to.is_string()) return std::nullopt;
        letter.to.push_back(to);
    }
    return letter;
}

}  // namespace

fs::path FeedbackOutbox::Folder() { return engine::DataFolder::PersistentDataPath() / "outbox"; }

std::optional<FeedbackOutbox::Letter> FeedbackOutbox::Keep(const std::string& subject, const std::vector<std::string>& to,
                                                           const std::string& body) {
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    fs::create_directories(Folder(), error);
    // Names sort by time, so the oldest report goes first; the counter parts two of one moment.
    static std::atomic<unsigned> counter{0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    fs::path file;
    // The counter starts at 0 in each run, so a file of an earlier run could hold the same name;
    // the loop takes the next number until one is free.
    do {
        file = Folder() / (std::to_string(ms) + "-" + std::to_string(counter++) + ".json");
    } while (fs::exists(fs::symlink_status(file, error)));
    Letter letter{file, subject, to, body, UtcNow(now)};
    const Json json = {{"subject", subject}, {"to", to}, {"body", body}, {"written", letter.written}};
    if (!engine::AtomicFile::Write(file, json.dump())) {
        engine::Log::Error("The feedback report could not be kept in " + Folder().string() +
                           "; it is sent once and lost if that fails");
        return std::nullopt;
    }
    return letter;
}

std::vector<FeedbackOutbox::Letter> FeedbackOutbox::Waiting() {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that does not exist yet sets the error and ends the loop, which gives an empty
    // list.
    for (fs::directory_iterator it(Folder(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Names with a leading dot are writes still under way.
        if (!name.starts_with(".") && name.ends_with(".json")) files.push_back(it->path());
    }
    // Milliseconds since 1970 keep 13 digits until the year 2286, so sorting the paths as text
    // puts different moments in time order.
    std::sort(files.begin(), files.end());
    std::vector<Letter> letters;
    for (const fs::path& file : files) {
        if (std::optional<Letter> letter = ReadLetter(file)) letters.push_back(std::move(*letter));
        else engine::Log::Warning("The outbox file " + file.filename().string() + " is not a feedback report; it is left alone");
    }
    return letters;
}

void FeedbackOutbox::Remove(const Letter& letter) {
    std::error_code error;
    // A file that is already gone is no error here, so removing a letter twice logs nothing.
    fs::remove(letter.file, error);
    if (error) engine::Log::Warning("The sent report " + letter.file.filename().string() + " could not be removed: " + error.message());
}

}  // namespace wobblo
