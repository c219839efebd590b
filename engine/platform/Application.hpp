#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What the program knows about itself and asks of the operating system.
class Application {
public:
    static const std::string& Identifier();
    static const std::string& Version();
    static void SetIdentity(std::string identifier, std::string version);
    static std::string Platform() { return "Linux"; }

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Keeps the screen awake (true) or lets it sleep as the system decides.
    static void SetNeverSleep(bool neverSleep);
    static bool IsNeverSleep();

    // Opens a web or store address with the desktop's opener, never through a shell. Accepts only
    // http, https and store ("market:") addresses; anything else is refused and logged.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Tests see the addresses instead of a browser opening.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Asks the running engine to end after this frame.
    static void Quit();

    // The most memory this process has held in RAM so far, in kilobytes (0 when unknown). Read from
    // the process's own memory map, so it is this program's alone, not its parent's before exec.
    static long PeakMemoryKilobytes();
};

}  // namespace engine
