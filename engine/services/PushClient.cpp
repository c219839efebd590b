#include "engine/services/PushClient.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A `systemId` of 0 means no system was added, and an `inotifyFd` of -1 that new files are found
// by the timed scan alone.
struct State {
    Event<const PushMessage&> messageReceived;
    Event<const std::string&> tokenReceived;
    std::set<std::string> topics;
    bool tokenSent = false;
    Engine* watchingOn = nullptr;
    int systemId = 0;
    int inotifyFd = -1;
    int inotifyWatch = -1;
    double nextScan = 0;
    // Files that could not be moved are reported once, not every second.
    std::set<std::string> stuck;
};

// The engine hooks are registered once, on first use. They call this function themselves, so they
// must not run during the registration: entering the initialisation of a static again is
// undefined.
State& TheState() {
    static State state;
    static const bool watching = [] {
        // Subscriptions belong to a run: they end with the engine they were made on.
        Engine::OnEngineReset([] {
            Engine* owner = TheState().watchingOn;
            // The reset of another engine leaves the subscriptions alone; only the owner's counts,
            // or any reset while nothing is watched.
            if (owner == nullptr || (Engine::HasCurrent() && &Engine::Current() == owner)) PushClient::Reset();
        });
        // Closing a watched inotify descriptor waits for the kernel to retire the watch, a good
        // part of a frame; a watch removed when the quit begins is retired while the quit runs.
        Engine::OnEngineShutdown([] {
            State& s = TheState();
            // The descriptor stays open; Reset closes it.
            if (Engine::HasCurrent() && &Engine::Current() == s.watchingOn && s.inotifyFd >= 0 && s.inotifyWatch >= 0)
                ::inotify_rm_watch(s.inotifyFd, s.inotifyWatch);
            s.inotifyWatch = -1;
        });
        return true;
    }();
    (void)watching;
    return state;
}

fs::path Inbox() { return PushClient::Folder() / "inbox"; }

// Runs `work` at the start of the next frame, as the platform library's continuations arrive.
void Later(std::function<void()> work) {
    // Without an engine there is no next frame, and the work runs inside the call.
    if (Engine::HasCurrent()) Engine::Current().Post(std::move(work));
    else work();
}

// Returns the first problem, or nothing when all three folders exist; folders already there are no
// error.
std::optional<std::string> MakeFolders() {
    std::error_code error;
    for (const char* name : {"inbox", "done", "failed"}) {
        fs::create_directories(PushClient::Folder() / name, error);
        if (error) return "cannot make " + (PushClient::Folder() / name).string() + ": " + error.message();
    }
    return std::nullopt;
}

bool ValidTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > 900) return false;
    return std::all_of(topic.begin(), topic.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("-_.~%", c) != nullptr;
    });
}

// 64 random hexadecimal digits, new on each call and not stored, so a token does not outlast its
// announcement here.
std::string NewToken() {
    std::random_device random;
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 64; ++i) token.push_back(digits[random() % 16]);
    return token;
}

// Moves the file into `folder`, under a free name; false when it could not be moved. A link is
// moved as the link, never what it points to.
bool MoveInto(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    fs::path target = folder / file.filename();
    for (int n = 1; fs::exists(fs::symlink_status(target, error)); ++n)
        target = folder / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    fs::rename(file, target, error);
    return !error;
}

// Does nothing when the current engine is already watched. The inbox must exist by now, or the
// inotify watch cannot be added; SubscribeAsync makes the folders first.
void Watch() {
    State& state = TheState();
    if (!Engine::HasCurrent() || state.watchingOn == &Engine::Current()) return;
    Engine& engine = Engine::Current();
    state.watchingOn = &engine;
    state.inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Reports a file when its writer closes it or when it is moved in, not when it is merely
    // created.
    state.inotifyWatch = state.inotifyFd >= 0
                             ? ::inotify_add_watch(state.inotifyFd, Inbox().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO)
                             : -1;
    if (state.inotifyFd >= 0 && state.inotifyWatch < 0) {
        ::close(state.inotifyFd);
        state.inotifyFd = -1;
    }
    // Makes the system poll in its first frame, which picks up files that were there before the
    // watch.
    state.nextScan = 0;
    state.systemId = engine.AddSystem(FramePhase::EarlyUpdate, [] {
        State& s = TheState();
        bool news = false;
        if (s.inotifyFd >= 0) {
            // The events are only drained, not looked at, since a poll lists the whole folder
            // anyway. The descriptor is non-blocking, so the read ends when the queue is empty
            // instead of holding up the frame.
            alignas(inotify_event) std::array<char, 4096> buffer;
            while (::read(s.inotifyFd, buffer.data(), buffer.size()) > 0) news = true;
        }
        const double now = Engine::Current().UnscaledTime();
        if (news || now >= s.nextScan) {
            // A poll caused by news also puts off the timed one: after a poll at 5.3 the next is
            // due at 6.3. The timed poll also retries files that could not be moved.
            s.nextScan = now + 1.0;
            PushClient::PollInbox();
        }
    });
}

// A message file as the sender dropped it: only a regular file of the inbox's own, opened without
// following a link, with no other name elsewhere (a hard link would let a sender have a file it
// cannot read handed over as its own), and not larger than a message may be. Anything else is
// refused before a byte of it is read; a FIFO does not hold the open up either.
struct ReadOutcome {
    std::optional<std::string> text;
    std::string problem;
    // Taken away between the listing and the open: nothing to handle.
    bool gone = false;
};

ReadOutcome ReadMessageFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return {std::nullopt, {}, true};
        if (errno == ELOOP) return {std::nullopt, "a symbolic link, not read"};
        return {std::nullopt, std::string("cannot be opened: ") + std::strerror(errno)};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {std::nullopt, std::string("cannot be looked at: ") + std::strerror(errno)};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, "not a regular file, not read"};
    if (info.st_nlink != 1) return {std::nullopt, "a file with other names (hard links), not read"};
    if (static_cast<std::uintmax_t>(info.st_size) > PushMessage::MaxBytes)
        return {std::nullopt, "larger than " + std::to_string(PushMessage::MaxBytes / 1024) + " KB"};
    std::string text;
    std::array<char, 8192> buffer;
    while (text.size() <= PushMessage::MaxBytes) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, std::string("cannot be read: ") + std::strerror(errno)};
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    // The file grew after the look at its size.
    if (text.size() > PushMessage::MaxBytes)
        return {std::nullopt, "larger than " + std::to_string(PushMessage::MaxBytes / 1024) + " KB"};
    return {std::move(text), {}};
}

}  // namespace

const char* PushClient::ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that is none of the enumerators.
    return "UnavailableOther";
}

fs::path PushClient::Folder() { return DataFolder::PersistentDataPath() / "push"; }

void PushClient::CheckAndFixDependenciesAsync(std::function<void(const TaskResult&, DependencyStatus)> continuation) {
    // Called for its side effect, so that the engine hooks are in place.
    TheState();
    const std::optional<std::string> problem = MakeFolders();
    const DependencyStatus status = problem ? DependencyStatus::UnavailablePermission : DependencyStatus::Available;
    Later([continuation = std::move(continuation), status] {
        if (continuation) continuation(TaskResult{}, status);
    });
}

// The topic counts as subscribed at once, before the continuation runs. A bad name or a folder
// that cannot be made gives a faulted result and leaves the topics as they were.
void PushClient::SubscribeAsync(std::string topic, std::function<void(const TaskResult&)> continuation) {
    State& state = TheState();
    TaskResult result;
    if (!ValidTopic(topic)) {
        result.State = TaskState::Faulted;
        result.Errors.push_back({"InvalidTopicName", "the topic name \"" + topic + "\" is not valid"});
    } else if (std::optional<std::string> problem = MakeFolders()) {
        result.State = TaskState::Faulted;
        result.Errors.push_back({std::nullopt, *problem});
    } else {
        state.topics.insert(topic);
    }
    const bool firstRegistration = result.IsCompleted() && !state.tokenSent;
    // Set now and not in the posted work, so that two subscriptions in the same frame announce one
    // token.
    if (firstRegistration) state.tokenSent = true;
    Later([continuation = std::move(continuation), result, firstRegistration] {
        // The continuation runs before the token is announced, so a listener it adds still
        // receives the token.
        if (continuation) continuation(result);
        if (!firstRegistration) return;
        Watch();
        TheState().tokenReceived.Invoke(NewToken());
    });
}

bool PushClient::IsSubscribed(const std::string& topic) { return TheState().topics.contains(topic); }

Event<const PushMessage&>& PushClient::MessageReceived() { return TheState().messageReceived; }

Event<const std::string&>& PushClient::TokenReceived() { return TheState().tokenReceived; }

void PushClient::PollInbox() {
    State& state = TheState();
    if (state.topics.empty()) return;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(Inbox(), error), end; !error && it != end; it.increment(error)) {
        // Whatever the entry is, it is looked at: what is not a message goes to failed/.
        if (!it->path().filename().string().starts_with(".")) files.push_back(it->path());
    }
    // Oldest name first: senders that number their files get them in order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        ReadOutcome read = ReadMessageFile(file);
        if (read.gone) continue;
        std::string problem = std::move(read.problem);
        std::optional<PushMessage> message;
        if (read.text) message = PushMessage::Parse(*read.text, problem);
        const fs::path target = Folder() / (message ? "done" : "failed");
        if (!MoveInto(file, target)) {
            if (state.stuck.insert(name).second)
                Log::Warning("Push message " + name + " could not be moved out of the inbox; it is not handled");
            continue;
        }
        if (!message) {
            Log::Warning("Push message " + name + " moved to push/failed: " + problem);
            continue;
        }
        state.messageReceived.Invoke(*message);
    }
}

// The next subscription after this counts as the first again, with a new watch and a new token.
void PushClient::Reset() {
    State& state = TheState();
    // The system is removed only when its engine is the current one; otherwise the stored pointer
    // is not followed, as that engine may be gone.
    if (state.systemId != 0 && state.watchingOn != nullptr && Engine::HasCurrent() &&
        &Engine::Current() == state.watchingOn)
        state.watchingOn->RemoveSystem(state.systemId);
    if (state.inotifyFd >= 0) ::close(state.inotifyFd);
    state.inotifyFd = -1;
    state.inotifyWatch = -1;
    state.systemId = 0;
    state.watchingOn = nullptr;
    state.topics.clear();
    state.tokenSent = false;
    state.stuck.clear();
    state.messageReceived.RemoveAllListeners();
    state.tokenReceived.RemoveAllListeners();
}

}  // namespace engine

