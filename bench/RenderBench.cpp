// Frame cost of drawing UI headless at full HD. The per-widget counter is the number to watch;
// the empty frame beside it is the fixed cost of clearing and reading nothing, run in the same
// process so that the two compare on one machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/CanvasRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {

using namespace engine;

// Half rounded buttons, half labels, in a grid over the screen; `changingText` gives every label
// a new text each frame, the worst case for the text cache. A frame that would draw what is on
// screen draws nothing, so each frame is drawn whole unless `keepUnchanged`.
void DrawScene(benchmark::State& state, int widgets, bool changingText, bool keepUnchanged = false) {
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
    std::vector<Text*> texts;
    const int columns = 25;
    for (int i = 0; i < widgets; ++i) {
        SceneObject* object = SceneObject::Create("Widget", canvas);
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = {static_cast<float>(i % columns) * 76 + 4, static_cast<float>(i / columns % 20) * 52 + 4};
        rect->sizeDelta = {72, 48};
        if (i % 2 == 0) {
            auto* image = object->AddComponent<Image>();
            image->sprite = Shapes::RoundedRect(12);
            image->type = Image::Type::Sliced;
            image->color = Color::FromHex(0x60A0F0);
        } else {
            auto* text = object->AddComponent<Text>();
            text->SetText("Item " + std::to_string(i));
            text->fontSize = 20;
            text->color = Color::FromHex(0x303040);
            texts.push_back(text);
        }
    }
    engine.RunFrames(2);
    long frame = 0;
    for (auto _ : state) {
        if (changingText)
            for (Text* text : texts) text->SetText("Item " + std::to_string(++frame));
        if (!keepUnchanged) window->GetCanvasRenderer().Invalidate();
        engine.RunFrame();
    }
    state.counters["widgets"] = widgets;
    if (widgets > 0)
        state.counters["per_widget"] =
            benchmark::Counter(widgets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RenderFrame(benchmark::State& state) { DrawScene(state, static_cast<int>(state.range(0)), false); }
void RenderFrameChangingText(benchmark::State& state) { DrawScene(state, static_cast<int>(state.range(0)), true); }
void RenderUnchangedFrame(benchmark::State& state) { DrawScene(state, static_cast<int>(state.range(0)), false, true); }

BENCHMARK(RenderFrame)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFrameChangingText)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderUnchangedFrame)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
