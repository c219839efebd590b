// Data bindings next to hand-written listeners doing the same copy, for 1,000 slider-to-text pairs
// with a format string: a frame in which every slider moved, and a frame in which nothing did
// (a polled binding still reads both members; the peer frame has the same widgets and no
// bindings). Report the ratios of binding to peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "app/binding/EventDrivenPropertyBinding.hpp"
#include "app/binding/PropertyBinding.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace {

// Every benchmark frame handles this many pairs, so a reported time divided by 1,000 gives the
// cost per pair.
constexpr int kPairs = 1000;

// None matches no branch in Build: the widgets are made but left unconnected, which makes it the
// baseline for Idle.
enum class Wiring { Polled, EventDriven, Listener, None };

// Borrowed pointers into the scene that Build creates; nothing here deletes them, so use them only
// while the caller's engine lives.
struct Pairs {
    std::vector<engine::Slider*> sliders;
    std::vector<engine::Text*> texts;
};

Pairs Build(Wiring wiring) {
    Pairs pairs;
    engine::SceneObject* root = engine::SceneObject::Create("Root");
    // The tree stays inactive while it is built, so each binding has its source, target and format
    // set before the root is activated at the end.
    root->SetActive(false);
    for (int i = 0; i < kPairs; ++i) {
        auto* slider = engine::SceneObject::Create("Slider", root)->AddComponent<engine::Slider>();
        slider->maxValue = 1000;
        auto* text = engine::SceneObject::Create("Text", root)->AddComponent<engine::Text>();
        pairs.sliders.push_back(slider);
        pairs.texts.push_back(text);
        engine::SceneObject* host = &slider->GetSceneObject();
        if (wiring == Wiring::Polled) {
            auto* binding = host->AddComponent<wobblo::PropertyBinding>();
            binding->DataSource = {slider, "value"};
            binding->DataTarget = {text, "text"};
            binding->FormatString = "Volume {0:F1}";
        } else if (wiring == Wiring::EventDriven) {
            auto* binding = host->AddComponent<wobblo::EventDrivenPropertyBinding>();
            binding->DataSource = {slider, "value"};
            binding->DataTarget = {text, "text"};
            binding->SourceEventName = "onValueChanged";
            binding->FormatString = "Volume {0:F1}";
        } else if (wiring == Wiring::Listener) {
            engine::Ref<engine::Text> target(text);
            slider->onValueChanged.AddListener([target](float value) {
                // The longest line Moving produces, "Volume 999.0", takes 13 bytes with its
                // terminator. One decimal matches the bindings' F1 format, so all wirings write
                // the same text.
                char line[48];
                std::snprintf(line, sizeof line, "Volume %.1f", value);
                if (target) target->SetText(line);
            });
        }
    }
    root->SetActive(true);
    return pairs;
}

void Moving(benchmark::State& state, Wiring wiring) {
    // Constructed before Build, which creates scene objects, and destroyed after the pairs that
    // point into it.
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    Pairs pairs = Build(wiring);
    // An untimed frame keeps the work of the first frame after activation out of the measurement.
    engine.RunFrame();
    float value = 0;
    for (auto _ : state) {
        // Runs 1, 2, up to 999, then 0 and 1 again, so no iteration repeats the previous value and
        // each SetValue is a real change within maxValue.
        value = value >= 999 ? 0 : value + 1;
        for (engine::Slider* slider : pairs.sliders) slider->SetValue(value);
        engine.RunFrame();
    }
    benchmark::DoNotOptimize(pairs.texts.back()->GetText());
}

void Idle(benchmark::State& state, Wiring wiring) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    Pairs pairs = Build(wiring);
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    benchmark::DoNotOptimize(pairs.texts.back()->GetText());
}

}  // namespace

// Divide both Moving bindings by PeerListener, and the idle PolledBinding by PeerNoBinding.
BENCHMARK_CAPTURE(Moving, PolledBinding, Wiring::Polled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Moving, EventDrivenBinding, Wiring::EventDriven)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Moving, PeerListener, Wiring::Listener)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Idle, PolledBinding, Wiring::Polled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Idle, PeerNoBinding, Wiring::None)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
