/*
 * Command-line front end that turns its arguments into one call of a content tool and the result
 * into an exit status. main drops the program name, so the command is args[0], its folder is
 * args[1] in the branches handled here, and Generate and Serve read options from index 2 on. The
 * tools called here hand back a failure text or nothing; a text goes to stderr with status 1,
 * while malformed usage gives 2. Serve differs in that it starts a server and then holds the main
 * thread until a stop signal arrives.
 */
#include "engine/net/StaticFileServer.hpp"
#include "tools/content/AppIcons.hpp"
#include "tools/content/AuthoringCommands.hpp"
#include "tools/content/ToolArt.hpp"
#include "tools/content/ContentGenerator.hpp"
#include "tools/content/SampleAudio.hpp"

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using wobblo::content::ContentGenerator;
using wobblo::content::ContentPaths;

constexpr const char* kUsage =
    "usage: wobblo-content generate FOLDER [--now UNIXTIME] [--ver N]\n"
    "       wobblo-content serve FOLDER [--port N] [--host ADDRESS]\n"
    "       wobblo-content icons FOLDER\n"
    "       wobblo-content page LINEART.png --name NAME --category CATEGORY [--free] [--tags a,b] [--as-new] [--explain FILE.png] FOLDER\n"
    "       wobblo-content validate FOLDER\n"
    "       wobblo-content publish FOLDER --origin URL OUT [--listen [ADDRESS:]PORT] [--cert FILE] [--key FILE] [--root DIR]\n"
    "       wobblo-content tool-art FOLDER\n"
    "       wobblo-content sounds FOLDER\n"
    "\n"
    "generate  draws the sample colouring book into FOLDER. Upload dates count back from --now\n"
    "          (default: the current time); --ver is the number in the version file (default 1).\n"
    "serve     serves FOLDER over HTTP until Ctrl-C (default 127.0.0.1, any free port).\n"
    "          JSON files may write {{origin}} where the server's own origin belongs.\n"
    "icons     draws the app's own icons into FOLDER (the shipped copy is assets/icons).\n"
    "page      makes a colouring page from a line drawing (PNG or JPEG, light or transparent paper) and\n"
    "          adds it to FOLDER's catalogue, in the category of that name (made when missing). A page\n"
    "          of the same name there is replaced (--as-new adds another); --explain writes the drawing\n"
    "          with each area too small to tap circled.\n"
    "validate  checks every document, address, picture and sound of a content folder, one line per\n"
    "          problem; the exit status is 1 when there is any.\n"
    "publish   writes FOLDER as a static tree for the web server at URL into OUT/site, with the\n"
    "          origin in its documents, gzip copies and an nginx configuration in OUT/nginx; the\n"
    "          version rises whenever the content changed since the last publish into OUT.\n"
    "tool-art  draws the colouring screen's tools, textures, patterns and stamps into FOLDER\n"
    "          (the shipped copy is assets/).\n"
    "sounds    makes the app's built-in sounds, music and English voice-over into FOLDER\n"
    "          (the shipped copy is assets/audio).\n";

// Accepts only text that is a number from first to last character: "8080" gives 8080, while "80x"
// stops early at the x and gives nothing. Empty text, a leading space or plus sign, and a value
// too large for Number are refused too. A minus sign is accepted for signed types, so callers
// check the range themselves.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Pairs of "--name value" after the folder; false on anything unknown or malformed.
bool ReadOptions(const std::vector<std::string>& args, std::vector<std::pair<std::string, std::string>>& options,
                 const std::vector<std::string_view>& known) {
    // Index 0 is the command and 1 the folder, so names sit at 2, 4, 6 and so on, each with its
    // value right after it.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        // The bounds test comes first and also protects args[i + 1] below: a trailing name without
        // a value ends here. Values are not inspected, and repeated names are kept in order, so
        // with the callers' loops the last one wins.
        if (i + 1 >= args.size() || std::find(known.begin(), known.end(), args[i]) == known.end()) return false;
        options.emplace_back(args[i], args[i + 1]);
    }
    return true;
}

int Generate(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> options;
    // The comma operator prints the text and then yields 2 as the return value; the same form
    // serves the other one-line error exits.
    if (!ReadOptions(args, options, {"--now", "--ver"})) return std::cerr << kUsage, 2;
    ContentGenerator::Options settings;
    // Set before the options are read, so that a given --now replaces it.
    settings.Now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (const auto& [name, value] : options) {
        if (name == "--now") {
            auto now = ParseNumber<std::int64_t>(value);
            if (!now) return std::cerr << "--now takes whole seconds since 1970\n", 2;
            settings.Now = *now;
        } else {
            // Only --ver can arrive here, because ReadOptions has already turned down other names.
            // An option added to that list needs its own branch.
            auto version = ParseNumber<int>(value);
            if (!version || *version <= 0) return std::cerr << "--ver takes a positive whole number\n", 2;
            settings.Version = *version;
        }
    }
    if (auto failure = ContentGenerator(args[1], settings).Run()) {
        std::cerr << "wobblo-content: " << *failure << "\n";
        return 1;
    }
    std::cout << "Wrote the sample content to " << args[1] << "\n";
    return 0;
}

int Serve(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> options;
    if (!ReadOptions(args, options, {"--port", "--host"})) return std::cerr << kUsage, 2;
    engine::StaticFileServer::Options settings;
    for (const auto& [name, value] : options) {
        if (name == "--host") {
            settings.Host = value;
        } else {
            auto port = ParseNumber<int>(value);
            // Port 0 is let through, which by socket convention asks the system to pick a free
            // port.
            if (!port || *port < 0 || *port > 65535) return std::cerr << "--port takes a number from 0 to 65535\n", 2;
            settings.Port = *port;
        }
    }

    // Blocked before the server's threads exist, so they inherit the mask and only sigwait below hears Ctrl-C.
    // A shell starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that arrives between here and sigwait stays pending instead of being lost, so
    // Ctrl-C during startup still ends the program in order.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::StaticFileServer server(args[1], settings);
    std::mutex output;
    // Installed before Start so that the first request is already logged. The lock keeps lines
    // from different threads whole, and std::endl flushes each one at once.
    server.SetRequestListener([&output](std::string_view method, std::string_view path, int status) {
        std::lock_guard lock(output);
        std::cout << method << " " << path << " " << status << std::endl;
    });
    if (!server.Start()) {
        std::cerr << "wobblo-content: cannot serve " << args[1] << " on " << settings.Host << ":" << settings.Port
                  << " (missing folder or address in use)\n";
        return 1;
    }
    {
        // Requests can come in as soon as Start succeeds, so the banner takes the same lock. The
        // inner block releases it before sigwait; held longer, it would stall the listener until
        // shutdown.
        std::lock_guard lock(output);
        // Origin() is printed rather than the settings, since a requested port of 0 says nothing
        // about the address to open.
        std::cout << "Serving " << args[1] << " at " << server.Origin() << "\n"
                  << "Version file: " << server.Origin() << "/" << ContentPaths::VersionFile << "\n"
                  << "Press Ctrl-C to stop." << std::endl;
    }
    int signal = 0;
    // Either signal leads to the same orderly exit, so the number stored in signal is not looked
    // at.
    sigwait(&stopSignals, &signal);
    // Called while output still exists: it is declared after server and so destroyed before it,
    // and the listener holds a reference to it.
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The size test guards args[0] and args[1]. Commands with options take two or more words;
    // those compared with == 2 take none, so an extra word makes them fall through.
    if (args.size() >= 2 && args[0] == "generate") return Generate(args);
    if (args.size() >= 2 && args[0] == "serve") return Serve(args);
    if (args.size() == 2 && args[0] == "icons") {
        if (auto failure = wobblo::content::WriteAppIcons(args[1])) return std::cerr << "wobblo-content: " << *failure << "\n", 1;
        if (auto failure = wobblo::content::WriteProgramIcons(std::filesystem::path(args[1]) / "program")) {
            return std::cerr << "wobblo-content: " << *failure << "\n", 1;
        }
        std::cout << "Wrote the app's icons to " << args[1] << "\n";
        return 0;
    }
    // The test asks whether a status came back, not whether it is nonzero, so a returned 0 also
    // ends the program here. An empty result lets the remaining commands be tried.
    if (auto exit = wobblo::content::RunAuthoringCommand(args)) return *exit;
    if (args.size() == 2 && args[0] == "tool-art") {
        if (auto failure = wobblo::content::WriteToolArt(args[1])) return std::cerr << "wobblo-content: " << *failure << "\n", 1;
        std::cout << "Wrote the colouring screen's art to " << args[1] << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "sounds") {
        if (auto failure = wobblo::content::SampleAudio::WriteBuiltIn(args[1])) return std::cerr << "wobblo-content: " << *failure << "\n", 1;
        std::cout << "Wrote the app's sounds to " << args[1] << "\n";
        return 0;
    }
    // Requested help is normal output with status 0; whatever else gets this far, including an
    // empty command line, sends the same text to stderr with status 2.
    bool help = !args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help");
    (help ? std::cout : std::cerr) << kUsage;
    return help ? 0 : 2;
}
