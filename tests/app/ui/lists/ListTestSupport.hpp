#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/templates/SceneKit.hpp"
#include "app/ui/lists/ListAlgorithms.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "app/ui/UiTestSupport.hpp"

namespace testsupport {

// A scroll view (view > viewport > content, the usual arrangement) on a canvas at the reference
// size, with a cell template of a fixed size. Binder calls are recorded as (index, cell name
// before the list renames it).
class ListTest : public AppUiTest {
protected:
    struct Bound {
        int index;
        engine::SceneObject* cell;
    };

    // Builds the view; `configure` adds the content's layout group.
    template <class List, class Configure>
    List* MakeList(bool vertical, engine::Vector2 viewSize, engine::Vector2 cellSize, Configure configure) {
        root = engine::SceneObject::Create("Screen");
        wobblo::scenes::MakeCanvas(*root, 0);
        engine::SceneObject* view = wobblo::scenes::AddUiObject(root, "List");
        wobblo::scenes::Centre(view, {0, 0}, viewSize);
        engine::SceneObject* viewportObject = wobblo::scenes::AddUiObject(view, "Viewport");
        viewport = wobblo::scenes::Stretch(viewportObject);
        engine::SceneObject* contentObject = wobblo::scenes::AddUiObject(viewportObject, "Content");
        content = wobblo::scenes::Stretch(contentObject);
        configure(*contentObject);
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        List* list = view->AddComponent<List>();
        cellTemplate = engine::Template("Cell", [cellSize](engine::SceneObject& cell) {
            cell.AddComponent<engine::RectTransform>()->sizeDelta = cellSize;
        });
        list->SetTemplate(cellTemplate).SetFunction([this](const wobblo::ListData& data, int index, engine::SceneObject& cell) {
            EXPECT_EQ(data.Count(), static_cast<int>(data.As<std::vector<int>>().size()));
            bound.push_back({index, &cell});
        });
        return list;
    }

    static std::vector<int> Elements(int n) { return std::vector<int>(static_cast<std::size_t>(n), 7); }

    static std::vector<int> Indices(const wobblo::UIScrollable& list) {
        std::vector<int> indices;
        for (const auto& cell : list.GetContents()) indices.push_back(wobblo::IndexFromName(cell->GetName()));
        return indices;
    }

    // Flings at a steady speed (content pixels per second, y up) for `frames` frames.
    void Fling(engine::Vector2 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            scroll->SetVelocity(velocity);
            engine.RunFrame();
        }
    }

    // Every cell sits one pitch further along than the one before it, starting from element 0's
    // slot, so each shows its element where the layout would have put it.
    static void ExpectCellsInTheirSlots(const wobblo::UIScrollable& list, engine::Vector2 slot0, engine::Vector2 step) {
        for (const auto& cell : list.GetContents()) {
            const int i = wobblo::IndexFromName(cell->GetName());
            EXPECT_FLOAT_EQ(cell->anchoredPosition.x, slot0.x + step.x * static_cast<float>(i)) << "cell " << i;
            EXPECT_FLOAT_EQ(cell->anchoredPosition.y, slot0.y + step.y * static_cast<float>(i)) << "cell " << i;
        }
    }

    engine::SceneObject* root = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Template cellTemplate;
    std::vector<Bound> bound;
};

}  // namespace testsupport
