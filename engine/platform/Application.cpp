/*
 * Keeps the program's identity, frame rate, sleep flag and URL opener in one function-local state
 * that the static methods read and write. An address passes the scheme check first, then goes to
 * the installed opener if there is one, else to a spawned desktop opener. Quitting is passed on to
 * the current engine, and peak memory is read afresh from the kernel at each call.
 */
#include "engine/platform/Application.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/OpenableUrl.hpp"

extern char** environ;

namespace engine {
namespace {

struct ApplicationState {
    std::string identifier = "com.wobblo.coloringbook";
    std::string version = "1.0.0";
    int targetFrameRate = 60;
    bool neverSleep = false;
    std::function<bool(const std::string&)> opener;
};

// Built on the first call, so code that runs during static initialisation elsewhere can already
// use it.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// True means only that the process was started, not that a page opened.
bool LaunchDesktopOpener(const std::string& url) {
    // posix_spawnp runs the opener directly with the address as one argument: nothing in the
    // address can reach a shell.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int result = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // posix_spawnp returns the error number itself instead of setting errno, so anything but 0
    // means no process.
    if (result != 0) return false;
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace

// Returns a reference into the shared state: a caller that holds on to it sees the text change
// after SetIdentity.
const std::string& Application::Identifier() { return State().identifier; }
const std::string& Application::Version() { return State().version; }

void Application::SetIdentity(std::string identifier, std::string version) {
    // An empty argument keeps the current value, so one of the two can be changed alone.
    if (!identifier.empty()) State().identifier = std::move(identifier);
    if (!version.empty()) State().version = std::move(version);
}

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::SetNeverSleep(bool neverSleep) { State().neverSleep = neverSleep; }
bool Application::IsNeverSleep() { return State().neverSleep; }

// The engine:: prefix is needed: without it the name would find this member again and recurse
// without end.
bool Application::IsOpenableUrl(std::string_view url) { return engine::IsOpenableUrl(url); }

bool Application::OpenURL(std::string_view url) {
    // A string_view need not end in a zero byte, while the launcher hands a C string to the new
    // process.
    std::string address(url);
    if (!IsOpenableUrl(address)) {
        Log::Warning("Refusing to open '" + address + "': only http, https and store links are opened");
        return false;
    }
    // The check above runs before this choice, so an installed opener sees only accepted
    // addresses.
    if (State().opener) return State().opener(address);
    return LaunchDesktopOpener(address);
}

// An empty function brings the desktop opener back.
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { State().opener = std::move(opener); }

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

}  // namespace engine

namespace engine {

long Application::PeakMemoryKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Skips the six characters of "VmHWM:"; strtol then passes over the blanks and stops at
        // the unit, so "VmHWM:   5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace engine
