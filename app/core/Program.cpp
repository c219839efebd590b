#include "app/core/Program.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

void PaceFrame(double frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    const double remaining = 1.0 / targetFrameRate - (engine::Time::RealtimeSinceStartup() - frameStart);
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

}  // namespace

int Program::Main(int argc, const char* const* argv) {
    engine::CommandLine commandLine;
    commandLine.AddValueOption("--frames", "frames", "N", "stop after N frames (for checks and demos)");
    const std::string error = commandLine.Parse(argc, argv);
    if (commandLine.HelpRequested()) {
        std::fputs(commandLine.Usage("wobblo").c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "wobblo: %s\n%s", error.c_str(), commandLine.Usage("wobblo").c_str());
        return 2;
    }

    if (std::string dataDir = engine::Settings::GetString("data_dir"); !dataDir.empty()) {
        engine::DataFolder::Override(dataDir);
    }
    engine::Log::OpenFile(engine::DataFolder::PersistentDataPath() / "wobblo.log");
    engine::Application::SetIdentity(engine::Settings::GetString("app_identifier"),
                                     engine::Settings::GetString("app_version"));
    engine::Log::Info("wobblo " + engine::Application::Version() + " starting, data in " +
                      engine::DataFolder::PersistentDataPath().string());

    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    const long long frames = engine::Settings::GetInt("frames", -1);
    {
        engine::Engine engine;
        for (long long frame = 0; !engine.IsQuitRequested() && (frames < 0 || frame < frames); ++frame) {
            const double frameStart = engine::Time::RealtimeSinceStartup();
            engine.RunFrame();
            if (quitSignal != 0) engine::Application::Quit();
            PaceFrame(frameStart, engine::Application::TargetFrameRate());
        }
        engine.Shutdown();
    }
    engine::PreferenceStore::Default().Save();
    engine::Log::Info("wobblo stopped");
    engine::Log::OpenFile({});
    return 0;
}

}  // namespace wobblo
