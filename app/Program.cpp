#include "app/Program.hpp"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "app/content/SampleContentDates.hpp"
#include "app/core/ContentServer.hpp"
#include "app/core/InstallLayout.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/services/RemoteFlagsManager.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FramePacing.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/StaticFileServer.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/InstanceLock.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/Window.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

// Waits out the rest of the frame, or less when a timed wait, delayed call or tween comes due
// sooner: then the next frame starts at that moment. Downloads move on their own thread meanwhile;
// what they finished is settled in the next frame.
void PaceFrame(double frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    const double due = engine::NextFrameStart(frameStart, targetFrameRate, engine::Engine::Current().NextDueTime());
    // The sleep may end a hair early, before what is due: the loop sleeps that rest too.
    for (double now = engine::Time::RealtimeSinceStartup(); now < due; now = engine::Time::RealtimeSinceStartup())
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
}

// "1280x720" into its two numbers; anything else keeps the defaults.
void ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

// The bundled sample content, served on loopback when no content origin is configured. The
// documents it serves name one fixed origin (the configured port), because the stored documents and
// the cached files' names keep that origin from one run to the next. When the port is taken the
// server takes any free one and the HTTP client connects the fixed origin there.
struct SampleContent {
    std::unique_ptr<engine::StaticFileServer> server;
    std::string origin;
    std::vector<std::string> connectTo;
};

SampleContent StartSampleContent() {
    const std::filesystem::path folder = InstallLayout::SampleContentDir();
    const long long fixedPort = engine::Settings::GetInt("sample_content_port", 47811);
    for (long long port : {fixedPort, 0LL}) {
        engine::StaticFileServer::Options options;
        options.Port = static_cast<int>(port);
        options.RewriteDocument = [](std::string_view, std::string document) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            return MoveUploadDatesToServingDay(std::move(document), std::chrono::duration_cast<std::chrono::seconds>(now).count());
        };
        auto server = std::make_unique<engine::StaticFileServer>(folder, options);
        if (!server->Start()) continue;
        SampleContent content;
        content.origin = server->Origin();
        if (fixedPort > 0 && server->Port() != fixedPort) {
            const std::string fixed = options.Host + ":" + std::to_string(fixedPort);
            content.origin = "http://" + fixed;
            content.connectTo.push_back(fixed + ":" + options.Host + ":" + std::to_string(server->Port()));
            engine::Log::Warning("Port " + std::to_string(fixedPort) + " is taken; the sample content is served on " +
                                 std::to_string(server->Port()) + " under its usual origin");
        }
        engine::Log::Info("sample content from " + folder.string());
        content.server = std::move(server);
        return content;
    }
    engine::Log::Error("The sample content in " + folder.string() + " could not be served");
    return {};
}

// A whole-number setting and the range it makes sense in; the text that names it in a message.
struct WholeNumberSetting {
    const char* key;
    const char* name;
    long long least;
    long long most;
};

constexpr WholeNumberSetting kWholeNumberSettings[] = {
    {"frames", "--frames", 0, std::numeric_limits<long long>::max()},
    {"sample_content_port", "sample_content_port", 0, 65535},
    {"mail.port", "mail.port", 1, 65535},
    {"mail.timeout_seconds", "mail.timeout_seconds", 1, 3600},
};

// Why a setting that is given cannot be used, or nothing. A wrong number is said at once rather
// than replaced by a default that makes the program run forever or fail every download.
std::optional<std::string> WholeNumberProblem(const WholeNumberSetting& setting) {
    if (!engine::Settings::Has(setting.key)) return std::nullopt;
    const std::string text = engine::Settings::GetString(setting.key);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= setting.least && value <= setting.most)
        return std::nullopt;
    const std::string range = setting.most == std::numeric_limits<long long>::max()
                                  ? std::to_string(setting.least) + " or more"
                                  : "from " + std::to_string(setting.least) + " to " + std::to_string(setting.most);
    return std::string(setting.name) + " needs a whole number, " + range + ", not '" + engine::Log::Escape(text) + "'";
}

std::optional<std::string> SettingsProblem() {
    for (const WholeNumberSetting& setting : kWholeNumberSettings)
        if (auto problem = WholeNumberProblem(setting)) return problem;
    return std::nullopt;
}

// The data folder exists (it is made when missing) and is a folder.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    if (std::filesystem::exists(folder, error)) return "the data folder " + folder.string() + " is not a folder";
    return "the data folder " + folder.string() + " cannot be made";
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
    if (commandLine.HelpRequested()) {
        std::fputs(commandLine.Usage("wobblo").c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "wobblo: %s\n%s", error.c_str(), commandLine.Usage("wobblo").c_str());
        return 2;
    }
    if (std::optional<std::string> problem = SettingsProblem()) {
        std::fprintf(stderr, "wobblo: %s\n", problem->c_str());
        return 2;
    }

    engine::DataFolder::Override(engine::Settings::GetString("data_dir"));
    const std::filesystem::path dataFolder = engine::DataFolder::PersistentDataPath();
    if (std::optional<std::string> problem = DataFolderProblem(dataFolder)) {
        std::fprintf(stderr, "wobblo: %s\n", problem->c_str());
        return 2;
    }
    // One program per data folder: a second one would write the save record, the preferences and
    // the cache behind the first one's back. It stops before it opens, writes or removes anything.
    engine::InstanceLock::Attempt ownership = engine::InstanceLock::TryAcquire(dataFolder / "wobblo.lock");
    if (ownership.heldElsewhere) {
        const std::string holder = ownership.holder ? " (process " + std::to_string(*ownership.holder) + ")" : "";
        engine::Log::Error("wobblo is already running for the data folder " + dataFolder.string() + holder +
                           "; this copy stops and leaves the folder alone");
        return 3;
    }
    if (!ownership.lock) engine::Log::Warning(ownership.error + "; a second copy would not be noticed");
    // The preferences and build settings of an earlier run in this process belong to that run.
    engine::PreferenceStore::ResetDefault();
    MetaGameSettings::ResetInstance();
    engine::Log::OpenFile(engine::DataFolder::PersistentDataPath() / "wobblo.log");
    engine::Application::SetIdentity(engine::Settings::GetString("app_identifier"),
                                     engine::Settings::GetString("app_version"));
    engine::Log::Info("wobblo " + engine::Application::Version() + " starting, data in " +
                      engine::DataFolder::PersistentDataPath().string());

    std::optional<engine::AutomationScript> script;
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

    SampleContent sampleContent;
    std::string origin = engine::Settings::GetString("content_origin");
    if (origin.empty()) {
        sampleContent = StartSampleContent();
        origin = sampleContent.origin;
    }
    engine::HttpOptions httpOptions = engine::HttpClient::Options();
    httpOptions.connectTo = sampleContent.connectTo;
    engine::HttpClient::SetOptions(httpOptions);
    // The redirection belongs to this run's server and goes with it, however the run ends.
    struct ForgetRedirection {
        ~ForgetRedirection() {
            engine::HttpOptions options = engine::HttpClient::Options();
            options.connectTo.clear();
            engine::HttpClient::SetOptions(options);
        }
    } forgetRedirection;
    ContentServer::SetOrigin(origin);
    engine::Log::Info("content from " + (origin.empty() ? std::string("nowhere") : origin));

    int exitCode = 0;
    {
        const bool virtualClock = engine::Settings::GetBool("virtual_clock");
        engine::Engine engine(engine::EngineOptions{.virtualClock = virtualClock});
        registerContent();
        RemoteFlagsManager::StartRemoteSettings();

        engine::WindowOptions options;
        options.title = "Wobblo";
        options.headless = engine::Settings::GetBool("headless");
        options.width = options.headless ? 1920 : 1280;
        options.height = options.headless ? 1080 : 720;
        ParseSize(engine::Settings::GetString("window_size"), options.width, options.height);
        std::unique_ptr<engine::Window> window = engine::Window::Open(options);
        if (!window) {
            std::fprintf(stderr, "wobblo: no window could be opened (try --headless)\n");
            return 1;
        }

        // Sound opens once the first frame is up (see AudioSystem::Hold); a missing device is
        // said then, once.
        engine::AudioSystem::Hold();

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
        engine::Ref<engine::ScriptRunner> runnerRef(runner);

        const long long frames = engine::Settings::GetInt("frames", -1);
        for (long long frame = 0; !engine.IsQuitRequested() && (frames < 0 || frame < frames); ++frame) {
            const double frameStart = engine::Time::RealtimeSinceStartup();
            window->PollEvents();
            engine.RunFrame();
            if (frame == 0) engine::AudioSystem::Open();
            if (quitSignal != 0) engine::Application::Quit();
            // The frame that asked to quit was the last one: nothing is left to wait for.
            if (!virtualClock && !engine.IsQuitRequested()) PaceFrame(frameStart, engine::Application::TargetFrameRate());
        }
        if (runnerRef && runnerRef->GetOutcome().failed) {
            std::fprintf(stderr, "wobblo: %s\n", runnerRef->GetOutcome().message.c_str());
            exitCode = 1;
        } else if (runnerRef && !runnerRef->GetOutcome().finished) {
            std::fprintf(stderr, "wobblo: the script did not finish\n");
            exitCode = 1;
        }
        engine.Shutdown();
    }
    engine::PreferenceStore::Default().Save();
    engine::Log::Info("wobblo stopped, peak memory " + std::to_string(engine::Application::PeakMemoryKilobytes() / 1024) + " MB");
    engine::Log::OpenFile({});
    return exitCode;
}

}  // namespace wobblo
