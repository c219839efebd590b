// Per-frame cost of a virtualised list while it is flung, for a short and a long collection. The
// cost should not depend on the collection's length, and the number of live cells must stay at
// what fits plus the buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/ComponentExtensions.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace {

using engine::SceneObject;
using engine::Vector2;

// Six cells of this height span the 600-high view, so the live count should stay small at either
// length of the collection.
constexpr float CellHeight = 100;
constexpr float FlingSpeed = 3000;

// A child that has been asked to go can still be in the list of children, so it is left out;
// counting it would make cells on their way out look live.
int LiveCells(const engine::RectTransform& content) {
    int live = 0;
    for (SceneObject* child : content.GetSceneObject().GetChildren()) live += child->IsDestroyRequested() ? 0 : 1;
    return live;
}

// The argument is the collection's length. Building the scene and the first frame stay outside the
// timed loop, and each iteration then runs one engine frame.
void BM_FlingFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    engine::Screen::Set(1920, 1080, 96);

    SceneObject* root = SceneObject::Create("Screen");
    wobblo::scenes::MakeCanvas(*root, 0);
    SceneObject* view = wobblo::scenes::AddUiObject(root, "List");
    wobblo::scenes::Centre(view, {0, 0}, {400, 600});
    SceneObject* viewportObject = wobblo::scenes::AddUiObject(view, "Viewport");
    auto* viewport = wobblo::scenes::Stretch(viewportObject);
    SceneObject* contentObject = wobblo::scenes::AddUiObject(viewportObject, "Content");
    auto* content = wobblo::scenes::Stretch(contentObject);
    auto* layout = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    // Clamped movement stops at the ends instead of overshooting them, and the loop below turns
    // the fling there.
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    auto* list = view->AddComponent<wobblo::UIScrollable>();

    // The title starts empty and is filled by the function given to SetFunction, which finds it by
    // the name "Title"; the two names must stay the same.
    const engine::Template cell("Cell", [](SceneObject& c) {
        c.AddComponent<engine::RectTransform>()->sizeDelta = {400, CellHeight};
        c.AddComponent<engine::Image>();
        wobblo::scenes::AddLabel(&c, "Title", "", 40, wobblo::scenes::Palette::Ink);
    });
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) titles.push_back("Page " + std::to_string(i));
    // The type given to As has to be the one handed to SetData, here a vector of strings, and the
    // index picks the entry for the cell being filled.
    list->SetTemplate(cell).SetData(titles).SetFunction([](const wobblo::ListData& data, int index, SceneObject& c) {
        auto* title = c.Find("Title")->GetComponent<engine::Text>();
        wobblo::ComponentExtensions::SetText(title, data.As<std::vector<std::string>>()[static_cast<std::size_t>(index)]);
    });
    list->Initialize();
    engine.RunFrame();

    // Read after Initialize and one frame, and only once, since the view keeps its size for the
    // whole run.
    const int allowed = list->_cellBuffer + list->GetNumberOfRows();
    int maxLive = 0;
    float speed = FlingSpeed;
    for (auto _ : state) {
        // Back and forth between the ends, so that the short list keeps flinging too.
        const float scrolled = scroll->GetVerticalNormalizedPosition();
        // The sign changes only at an end: at 0 or below the speed becomes -3000, at 1 or above
        // +3000. Anywhere between, say at 0.4, the last sign stays, so the fling crosses the whole
        // collection.
        if (scrolled <= 0.0f) speed = -FlingSpeed;
        if (scrolled >= 1.0f) speed = FlingSpeed;
        // Set anew each frame, so that any slowing inside the scroll rect cannot build up.
        scroll->SetVelocity({0, speed});
        engine.RunFrame();
        // The larger of two counts is kept: the children under the content and the cells the list
        // itself holds. A cell that only one side still knows of therefore shows up too.
        maxLive = std::max({maxLive, LiveCells(*content), static_cast<int>(list->GetContents().size())});
    }
    state.counters["max_live_cells"] = maxLive;
    state.counters["allowed_cells"] = allowed;
    // Reaching the bound exactly is fine; one cell more turns the run into an error.
    if (maxLive > allowed) state.SkipWithError("more live cells than fit plus the buffer");
}
BENCHMARK(BM_FlingFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
