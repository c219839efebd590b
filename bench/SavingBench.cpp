// Saving a picture after a stroke: what the main thread pays (a copy of the paint, handed to the
// saver) next to the whole work (compose, scale, encode and write both files), on a 2048 by 1536
// page; the peak memory of 200 saves in a row. And a full-HD frame with 500 live particles next to the same frame without them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Window.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/PictureSaver.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Page {
    kit::PictureSnapshot snapshot;
    std::vector<kit::SaveTarget> targets;
    fs::path folder;

    Page() {
        folder = fs::temp_directory_path() / ("wobblo-saving-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        snapshot.paint = std::make_shared<Texture>(2048, 1536);
        auto& pixels = snapshot.paint->Pixels();
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 11));
        auto outline = std::make_shared<Texture>(2048, 1536);
        for (int y = 0; y < 1536; y += 64)
            for (int x = 0; x < 2048; ++x) outline->SetPixel(x, y, Color::Black());
        snapshot.outline = outline;
        snapshot.uniqueId = "page";
        targets = {{folder / "page.jpg", 100, 0, 0}, {folder / "icon.jpg", 50, 440, 330, true}};
    }
    ~Page() { fs::remove_all(folder); }
};

// The main thread's part: the snapshot copy of the paint (into the last snapshot's pixels once
// the worker let go of them, as the canvas does) and the hand-over to the worker.
void SaveOnMainThread(benchmark::State& state) {
    Page page;
    kit::PictureSaver saver;
    std::shared_ptr<Texture> reused;
    for (auto _ : state) {
        kit::PictureSnapshot snapshot = page.snapshot;
        if (reused && reused.use_count() == 1) {
            std::copy(page.snapshot.paint->Pixels().begin(), page.snapshot.paint->Pixels().end(),
                      reused->Pixels().begin());
        } else {
            reused = std::make_shared<Texture>(*page.snapshot.paint);
        }
        snapshot.paint = reused;
        saver.Save(std::move(snapshot), page.targets);
        state.PauseTiming();
        saver.WaitIdle();
        state.ResumeTiming();
    }
}

// Everything the worker does for the same save.
void SaveWholeWork(benchmark::State& state) {
    Page page;
    for (auto _ : state) benchmark::DoNotOptimize(kit::PictureSaver::WriteNow(page.snapshot, page.targets));
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak memory while 200 strokes each hand a save over as fast as they come: waiting saves are
// superseded, so the peak after 200 is the peak after 20.
void SavesOver200Strokes(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        kit::PictureSaver saver;
        long after20 = 0;
        for (int stroke = 0; stroke < 200; ++stroke) {
            page.snapshot.paint->Pixels()[static_cast<std::size_t>(stroke) * 4] ^= 0xFF;
            kit::PictureSnapshot snapshot = page.snapshot;
            snapshot.paint = std::make_shared<Texture>(*page.snapshot.paint);
            saver.Save(std::move(snapshot), page.targets);
            if (stroke == 19) after20 = PeakKilobytes();
        }
        saver.WaitIdle();
        state.counters["peak_kB_after_20"] = static_cast<double>(after20);
        state.counters["peak_kB_after_200"] = static_cast<double>(PeakKilobytes());
        state.counters["written"] = saver.Written();
    }
}

void ParticleFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(EngineOptions{.virtualClock = true});
    auto window = Window::Open({.title = "bench", .width = 1920, .height = 1080, .headless = true});
    if (!window) {
        state.SkipWithError("no headless window");
        return;
    }
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    SceneObject* background = SceneObject::Create("Background", canvas);
    background->AddComponent<RectTransform>()->StretchToParent();
    background->AddComponent<Image>()->color = Color::FromHex(0x9C6ADE);
    SceneObject* emitter = SceneObject::Create("Emitter", canvas);
    emitter->AddComponent<RectTransform>();
    auto* system = emitter->AddComponent<ParticleSystem>();
    system->playOnEnable = false;
    system->bursts = {{0, static_cast<int>(state.range(0))}};
    system->startLifetime = {1e6f, 1e6f};
    system->startSpeed = {0, 400};
    system->emitBox = {1800, 1000};
    system->startSize = {12, 30};
    system->endTint = {1, 1, 1, 1};
    system->startColors = {Color::FromHex(0xFF7A6B), Color::FromHex(0x6CCB5F), Color::FromHex(0x4FC3F7)};
    system->maxParticles = 10000;
    system->Play();
    engine.RunFrames(2);
    for (auto _ : state) engine.RunFrame();
    state.counters["particles"] = static_cast<double>(system->Particles().size());
}

}  // namespace

BENCHMARK(SaveOnMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaveWholeWork)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SavesOver200Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ParticleFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_MAIN();
