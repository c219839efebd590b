#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wobblo {

// Feedback reports that have not reached the support address yet, kept in "outbox/" of the data
// folder, one file each, until a send succeeds. A report is kept before its first send, so that
// neither a failed send, nor a quit or a crash during one, loses what a parent wrote; a later
// start sends what is still there.
class FeedbackOutbox {
public:
    struct Letter {
        std::filesystem::path file;
        std::string subject;
        std::vector<std::string> to;
        std::string body;
        // When the parent sent it, UTC, as "2027-01-02T20:15:00Z".
        std::string written;
    };

    static std::filesystem::path Folder();
    // Writes the report atomically; none (with a log line) when it could not be written.
    static std::optional<Letter> Keep(const std::string& subject, const std::vector<std::string>& to,
                                      const std::string& body);
    // The reports waiting, oldest first. A file that is not a report is logged and left alone.
    static std::vector<Letter> Waiting();
    static void Remove(const Letter& letter);
};

}  // namespace wobblo
