#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/services/PushMessage.hpp"

namespace engine {

// The push message service of this machine. A message is a JSON file (see PushMessage) dropped
// into "push/inbox/" of the data folder; names starting with "." are left alone, so a sender writes
// ".name" and renames it when it is whole. Once a topic is subscribed, new files are picked up
// while the program runs (told by inotify, and looked for once a second as well), each is moved to
// "push/done/" and then handed to MessageReceived on the main thread, so none is handled twice.
// A file that is not a message goes to "push/failed/" with one log line.
//
// The registration token is made fresh for each run and handed to TokenReceived once, after the
// first subscription; nothing keeps it.
//
// Operations that complete later report through a continuation on the main thread, at the start
// of a later frame.
class PushClient {
public:
    // The names of the platform library's dependency states.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    static const char* ToString(DependencyStatus status);

    struct Error {
        // The service's error name ("InvalidTopicName"), or none for an error of the machine.
        std::optional<std::string> Code;
        std::string Message;
    };
    enum class TaskState { Completed, Faulted, Cancelled };
    struct TaskResult {
        TaskState State = TaskState::Completed;
        std::vector<Error> Errors;
        bool IsCompleted() const { return State == TaskState::Completed; }
        bool IsFaulted() const { return State == TaskState::Faulted; }
        bool IsCanceled() const { return State == TaskState::Cancelled; }
    };

    // Available when the push folders can be made in the data folder.
    static void CheckAndFixDependenciesAsync(std::function<void(const TaskResult&, DependencyStatus)> continuation);
    // Topic names are letters, digits and "-_.~%", 1 to 900 of them.
    static void SubscribeAsync(std::string topic, std::function<void(const TaskResult&)> continuation);
    static bool IsSubscribed(const std::string& topic);

    static Event<const PushMessage&>& MessageReceived();
    static Event<const std::string&>& TokenReceived();

    // "push" in the data folder.
    static std::filesystem::path Folder();
    // Picks up what is in the inbox now (the frame hook calls it when there is news).
    static void PollInbox();
    // Forgets subscriptions, listeners and the watch (tests; a new engine does it too).
    static void Reset();
};

}  // namespace engine
