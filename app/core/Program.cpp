/*
 * Runs the program from its command line to its exit code. Options are parsed into settings first,
 * since the data folder, log, script, content origin, window and first scene are all read from
 * settings afterwards. The engine and the window live in an inner block, where each pass of the
 * loop polls events, runs one frame, looks for a quit signal and waits out the frame's time. The
 * exit code is 2 for bad options, an unreadable script or an unknown scene, and 1 for a missing
 * window or a script that failed or did not finish.
 */
#include "app/core/Program.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/core/ContentServer.hpp"
#include "app/core/InstallLayout.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/services/RemoteFlagsManager.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/StaticFileServer.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/Window.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

// A signal handler may portably write little more than a volatile sig_atomic_t, so the handler
// just sets this flag and the frame loop acts on it.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

void PaceFrame(double frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    // At a target of 60 a frame has 16.7 ms; one that took 10 ms sleeps for the other 6.7. A frame
    // that ran over does not sleep, and its lateness is not made up by later ones.
    const double remaining = 1.0 / targetFrameRate - (engine::Time::RealtimeSinceStartup() - frameStart);
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

// "1280x720" into its two numbers; anything else keeps the defaults.
void ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    // Both numbers must be read and positive before either is stored, so "1280x" or "0x720" cannot
    // change just one side. Empty text, as when no size was given, also leaves the defaults.
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

// The bundled sample content, served on loopback when no content origin is configured. A fixed
// port keeps the cached documents' addresses valid from one run to the next; when it is taken,
// any free port will do (the cache then fetches anew).
std::unique_ptr<engine::StaticFileServer> StartSampleContent() {
    const std::filesystem::path folder = engine::Settings::GetString("sample_content_dir", InstallLayout::SampleContentDir());
    for (long long port : {engine::Settings::GetInt("sample_content_port", 47811), 0LL}) {
        engine::StaticFileServer::Options options;
        options.Port = static_cast<int>(port);
        auto server = std::make_unique<engine::StaticFileServer>(folder, options);
        if (server->Start()) {
            engine::Log::Info("sample content from " + folder.string());
            return server;
        }
    }
    engine::Log::Error("The sample content in " + folder.string() + " could not be served");
    // The caller takes null as no origin, and the program still starts.
    return nullptr;
}

}  // namespace

int Program::Main(int argc, const char* const* argv, void (*registerContent)()) {
    engine::CommandLine commandLine;
    commandLine.AddValueOption("--frames", "frames", "N", "stop after N frames (for checks and demos)");
    commandLine.AddValueOption("--scene", "scene", "NAME", "start with this scene");
    commandLine.AddValueOption("--size", "window_size", "WxH", "the window's size in pixels");
    commandLine.AddFlag("--virtual-clock", "virtual_clock",
                        "advance time by 1/60 s a frame, as fast as frames go (repeatable automation runs)");
    commandLine.AddValueOption("--content-origin", "content_origin", "URL",
                               "fetch content from this server instead of the bundled sample content");
    const std::string error = commandLine.Parse(argc, argv);
    // Help is looked at before the error, so asking for it prints the usage and returns 0 even
    // beside a mistaken option.
    if (commandLine.HelpRequested()) {
        std::fputs(commandLine.Usage("wobblo").c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "wobblo: %s\n%s", error.c_str(), commandLine.Usage("wobblo").c_str());
        return 2;
    }

    // This has to come before the log is opened below, because the log's path is built from the
    // data folder.
    engine::DataFolder::Override(engine::Settings::GetString("data_dir"));
    // The preferences and build settings of an earlier run in this process belong to that run.
    engine::PreferenceStore::ResetDefault();
    MetaGameSettings::ResetInstance();
    engine::Log::OpenFile(engine::DataFolder::PersistentDataPath() / "wobblo.log");
    engine::Application::SetIdentity(engine::Settings::GetString("app_identifier"),
                                     engine::Settings::GetString("app_version"));
    engine::Log::Info("wobblo " + engine::Application::Version() + " starting, data in " +
                      engine::DataFolder::PersistentDataPath().string());

    std::optional<engine::AutomationScript> script;
    // The script is loaded before the engine and window exist, so a bad one ends the run without
    // opening either.
    if (std::string path = engine::Settings::GetString("script"); !path.empty()) {
        std::string problem;
        script = engine::AutomationScript::Load(path, problem);
        if (!script) {
            std::fprintf(stderr, "wobblo: %s\n", problem.c_str());
            return 2;
        }
    }

    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    // Declared outside the engine's block so that the server outlives the engine and everything
    // that fetches from it.
    std::unique_ptr<engine::StaticFileServer> sampleContent;
    std::string origin = engine::Settings::GetString("content_origin");
    if (origin.empty()) {
        sampleContent = StartSampleContent();
        if (sampleContent) origin = sampleContent->Origin();
    }
    ContentServer::SetOrigin(origin);
    engine::Log::Info("content from " + (origin.empty() ? std::string("nowhere") : origin));

    int exitCode = 0;
    {
        const bool virtualClock = engine::Settings::GetBool("virtual_clock");
        // The engine is declared before the window, so at the end of the block the window is
        // destroyed first. Content is registered once the engine exists and before the first
        // scene's name is checked.
        engine::Engine engine(engine::EngineOptions{.virtualClock = virtualClock});
        registerContent();
        RemoteFlagsManager::StartRemoteSettings();

        engine::WindowOptions options;
        options.title = "Wobblo";
        options.headless = engine::Settings::GetBool("headless");
        // These are defaults by mode; a valid "window_size" replaces them in either.
        options.width = options.headless ? 1920 : 1280;
        options.height = options.headless ? 1080 : 720;
        ParseSize(engine::Settings::GetString("window_size"), options.width, options.height);
        std::unique_ptr<engine::Window> window = engine::Window::Open(options);
        if (!window) {
            std::fprintf(stderr, "wobblo: no window could be opened (try --headless)\n");
            return 1;
        }

        // Sound starts with the program, so a missing device is said once, at the start.
        engine::AudioSystem::Open();

        const std::string firstScene = engine::Settings::GetString("scene", "Splash");
        if (!engine::SceneManager::IsRegistered(firstScene)) {
            std::fprintf(stderr, "wobblo: there is no scene '%s'\n", firstScene.c_str());
            return 2;
        }
        engine::SceneManager::LoadScene(firstScene);

        engine::ScriptRunner* runner = nullptr;
        if (script) {
            engine::Window* target = window.get();
            runner = engine::ScriptRunner::Run(std::move(*script),
                                               [target](const std::string& path) { return target->SaveScreenshot(path); });
        }
        // The checks after the loop go through this Ref and not the raw pointer; with no script it
        // is empty and they are skipped.
        engine::Ref<engine::ScriptRunner> runnerRef(runner);

        const long long frames = engine::Settings::GetInt("frames", -1);
        // A negative count, the default, means no limit, while 0 runs no frame at all. Events are
        // polled before the frame runs, so it sees the newest input.
        for (long long frame = 0; !engine.IsQuitRequested() && (frames < 0 || frame < frames); ++frame) {
            const double frameStart = engine::Time::RealtimeSinceStartup();
            window->PollEvents();
            engine.RunFrame();
            if (quitSignal != 0) engine::Application::Quit();
            // On the virtual clock a frame counts as 1/60 s however long it took, so waiting would
            // only slow the run.
            if (!virtualClock) PaceFrame(frameStart, engine::Application::TargetFrameRate());
        }
        // The outcome is read before the engine shuts down. A run cut short, say by --frames 10
        // while the script still had steps left, also counts as a failure.
        if (runnerRef && runnerRef->GetOutcome().failed) {
            std::fprintf(stderr, "wobblo: %s\n", runnerRef->GetOutcome().message.c_str());
            exitCode = 1;
        } else if (runnerRef && !runnerRef->GetOutcome().finished) {
            std::fprintf(stderr, "wobblo: the script did not finish\n");
            exitCode = 1;
        }
        engine.Shutdown();
    }
    // Saving comes after the shutdown, so preferences changed during it are written too.
    engine::PreferenceStore::Default().Save();
    engine::Log::Info("wobblo stopped");
    engine::Log::OpenFile({});
    return exitCode;
}

}  // namespace wobblo
