// The colouring screen. Opening a cached 2048 by 1536 page (its two pictures on disk, none in
// memory) from the tap's page choice to the first frame that shows it, without the waits the
// opening road prescribes (the loader's 0.1 s, the scene loader's 0.5 s), next to decoding the
// page's two PNG files alone. And a frame of the screen at 1920 by 1080 while a stroke is in
// progress, next to an idle frame of the same screen.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/Registration.hpp"
#include "app/catalogue/Item.hpp"
#include "app/colouring/ClickOnColorBook.hpp"
#include "app/colouring/PageImageCheck.hpp"
#include "app/content/FileManager.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Window.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kOutline = "http://bench.test/p/big_outline.png";
const std::string kRegion = "http://bench.test/p/big_region.png";
const std::string kThumb = "http://bench.test/t/big.png";

// A page of rings and bars: lines to draw above the paint, and a map of the areas between them.
void WritePage() {
    engine::Texture outline(2048, 1536), region(2048, 1536), thumb(440, 330);
    thumb.Fill(engine::Color::White());
    for (int y = 0; y < 1536; ++y)
        for (int x = 0; x < 2048; ++x) {
            const float d = std::hypot(x - 1024.0f, y - 768.0f);
            const bool line = std::fmod(d, 160.0f) < 10 || x % 512 < 8;
            outline.SetPixel(x, y, line ? engine::Color::Black() : engine::Color(0, 0, 0, 0));
            const int area = static_cast<int>(d / 160) * 4 + x / 512;
            region.SetPixel(x, y, engine::Color::FromHex(0x101010u * static_cast<unsigned>(area % 15 + 1)));
        }
    for (auto [url, texture] : {std::pair{kOutline, &outline}, {kRegion, &region}, {kThumb, &thumb}}) {
        const fs::path path = wobblo::FileManager::GetFilePath(url);
        fs::create_directories(path.parent_path());
        engine::ImageCodec::SavePng(*texture, path);
    }
}

wobblo::Item BigPage() {
    wobblo::Item item;
    item.Name = "Bench";
    item.UID = "bench.page";
    item.Thumbnail = kThumb;
    item.Data = {{"Outline", kOutline}, {"Region", kRegion}};
    return item;
}

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-colouring-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        engine::DataFolder::Override(root);
        engine::PreferenceStore::ResetDefault();
        wobblo::LocalDataManager::Forget();
    }
    ~Folder() {
        wobblo::LocalDataManager::Forget();
        engine::DataFolder::Override({});
        fs::remove_all(root);
    }
    fs::path root;
};

void ForgetDecodedPictures() {
    for (const std::string& url : {kOutline, kRegion, kThumb})
        wobblo::FileManager::UpdateCache(wobblo::FileManager::GetFileId(url), nullptr);
}

void DecodeTwoPngs(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Folder folder;
    WritePage();
    for (auto _ : state) {
        for (const std::string& url : {kOutline, kRegion}) {
            auto bytes = engine::AtomicFile::Read(wobblo::FileManager::GetFilePath(url));
            benchmark::DoNotOptimize(engine::ImageCodec::Decode(*bytes));
        }
    }
}

void OpenCachedPage(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Folder folder;
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    auto window = engine::Window::Open({.title = "bench", .width = 1920, .height = 1080, .headless = true});
    if (!window) {
        state.SkipWithError("no headless window");
        return;
    }
    wobblo::RegisterAll();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    WritePage();
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::LoadScene("Empty");
        engine.RunFrame();
        ForgetDecodedPictures();
        kit::KitState::Reset();
        state.ResumeTiming();

        const auto choice = wobblo::ClickOnColorBook::SelectPage(BigPage());
        if (wobblo::CheckPageImages(kOutline, kRegion)) state.SkipWithError("the page did not check out");
        wobblo::ClickOnColorBook::PrepareSelectedPage();
        // The scene loader's wait, taken out of the time as the loader's is: what the page's
        // preparation does meanwhile on other threads is done before the scene comes.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.ResumeTiming();
        engine::SceneManager::LoadScene(choice.scene);
        // The canvas takes its page at its first frame, which that frame then draws.
        engine.RunFrame();
        auto* canvas = engine::Engine::Current().FindFirstObjectByType<kit::CanvasController>();
        if (canvas == nullptr || canvas->GetActivePage() == nullptr) state.SkipWithError("no page on the canvas");
    }
}

// The colouring screen on the big page, after its opening frames.
struct Screen {
    explicit Screen(benchmark::State& state) {
        engine::Log::SetConsoleEnabled(false);
        window = engine::Window::Open({.title = "bench", .width = 1920, .height = 1080, .headless = true});
        if (!window) {
            state.SkipWithError("no headless window");
            return;
        }
        wobblo::RegisterAll();
        WritePage();
        const auto choice = wobblo::ClickOnColorBook::SelectPage(BigPage());
        engine::SceneManager::LoadScene(choice.scene);
        engine.RunFrames(90);
        canvas = engine::Engine::Current().FindFirstObjectByType<kit::CanvasController>();
    }
    Folder folder;
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    std::unique_ptr<engine::Window> window;
    kit::CanvasController* canvas = nullptr;
};

void IdleFrame(benchmark::State& state) {
    Screen screen(state);
    for (auto _ : state) screen.engine.RunFrame();
}

void StrokeFrame(benchmark::State& state) {
    Screen screen(state);
    if (screen.canvas == nullptr) return;
    int step = 0;
    screen.canvas->BeginStroke({200, 200});
    for (auto _ : state) {
        // A finger sweeping back and forth across the page, 24 page pixels a frame.
        const float t = static_cast<float>(step++ % 140) / 140;
        const float x = 200 + 1600 * (t < 0.5f ? 2 * t : 2 - 2 * t);
        screen.canvas->MoveStroke({x, 200 + 8.0f * (step % 100)});
        screen.engine.RunFrame();
        if (step % 100 == 0) {
            state.PauseTiming();
            screen.canvas->EndStroke();
            screen.canvas->BeginStroke({200, 200});
            state.ResumeTiming();
        }
    }
    screen.canvas->EndStroke();
}

}  // namespace

BENCHMARK(DecodeTwoPngs)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(OpenCachedPage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(IdleFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(StrokeFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
