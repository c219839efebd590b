/*
 * Builds a small painting screen from the kit alone: one sample page, four tools, undo and redo,
 * and six colours. The LineConfig is the shared state. The canvas is given a pointer to it, and
 * the tool and colour buttons change its brush and colour without touching the canvas; undo and
 * redo call the canvas directly. Handlers hold Refs because they run after the builder is done.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/InstallLayout.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/brushes/EraserBrush.hpp"
#include "kit/FilePageConfig.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

namespace {

// Lets the layout below be written as pixels from the top left corner with y growing downwards.
// Anchor and pivot both sit in that corner and y is negated, so (1300, 40) becomes an anchored
// position of (1300, -40).
engine::RectTransform* TopLeft(SceneObject* object, Vector2 position, Vector2 size) {
    return Place(object, {0, 1}, {0, 1}, {position.x, -position.y}, size, {0, 1});
}

std::shared_ptr<kit::PageConfig> SamplePage(const std::string& name) {
    // The name serves as the page's id and as the stem of both files: "cat" gives cat_outline.png
    // and cat_region.png. Nothing here checks that the files exist.
    const std::filesystem::path pages =
InstallLayout::SampleContentDir() / "zp" / "coloring" / "Pages";
    auto page = std::make_shared<kit::FilePageConfig>();
    page->uniqueId = name;
    page->outlineFile = pages / (name + "_outline.png");
    page->regionFile = pages / (name + "_region.png");
    return page;
}

}  // namespace

void RegisterKitExampleScene() {
    engine::SceneManager::RegisterScene("KitExample", [](engine::Scene&) {
        SceneObject* root = SceneObject::Create("KitCanvas");
        MakeCanvas(*root, 0);
        Stretch(&AddBox(root, "Background", Palette::Cream, 0)->GetSceneObject());

        // The page fills 1200 by 900 at (40, 40): the cat's 1024 by 768 at 1.17 screen pixels each.
        SceneObject* area = AddUiObject(root, "PaintArea");
        TopLeft(area, {40, 40}, {1200, 900});
        auto* line = area->AddComponent<kit::LineConfig>();
        SceneObject* brushHolder = SceneObject::Create("Brushes", area);
        // The brushes are created on a child of the paint area, so they belong to the same part of
        // the scene tree as the canvas that uses them.
        const kit::BrushSet brushes = kit::BrushSet::Create(brushHolder);
        // Little hands: the soft brush and the crayon keep inside the lines here too.
        brushes.brush->regionLimited = true;
        brushes.crayon->regionLimited = true;
        line->brush = brushes.brush;
        line->color = Palette::Coral;
        line->size = 28;
        auto* canvas = area->AddComponent<kit::CanvasController>();
        // Must be the same LineConfig that the buttons below change, or picking a tool or colour
        // would have no effect on this canvas.
        canvas->line = line;
        canvas->page = SamplePage("cat");

        engine::Ref<kit::LineConfig> lineRef(line);
        engine::Ref<kit::CanvasController> canvasRef(canvas);
        const std::pair<const char*, kit::Brush*> tools[] = {
            {"Brush", brushes.brush}, {"Crayon", brushes.crayon}, {"Bucket", brushes.bucket}, {"Eraser", brushes.eraser}};
        // Tools run down one column, 110 high with a gap of 20: their tops are at 40, 170, 300 and
        // 430. Undo and redo reuse the first two heights in the next column.
        float y = 40;
        for (auto [label, brush] : tools) {
            engine::Button* button = AddButton(root, std::string(label) + "Button", label, Palette::Sky, {300, 110});
            TopLeft(&button->GetSceneObject(), {1300, y}, {300, 110});
            engine::Ref<kit::Brush> brushRef(brush);
            button->onClick.AddListener([lineRef, brushRef] {
                if (lineRef) lineRef->brush = brushRef;
            });
            y += 130;
        }
        engine::Button* undo = AddButton(root, "UndoButton", "Undo", Palette::Grape, {280, 110});
        TopLeft(&undo->GetSceneObject(), {1620, 40}, {260, 110});
        undo->onClick.AddListener([canvasRef] {
            if (canvasRef) canvasRef->Undo();
        });
        engine::Button* redo = AddButton(root, "RedoButton", "Redo", Palette::Grape, {280, 110});
        TopLeft(&redo->GetSceneObject(), {1620, 170}, {260, 110});
        redo->onClick.AddListener([canvasRef] {
            if (canvasRef) canvasRef->Redo();
        });

        const std::pair<const char*, engine::Color> swatches[] = {{"Red", Palette::Coral},   {"Yellow", Palette::Sun},
                                                                  {"Green", Palette::Grass}, {"Blue", Palette::DeepSky},
                                                                  {"Purple", Palette::Grape}, {"Orange", Palette::Orange}};
        // Three swatches to a row, 150 apart both ways. The fifth has i = 4, so column 1 and row
        // 1, which puts it at (1450, 750).
        int i = 0;
        for (auto [name, color] : swatches) {
            engine::Image* disc = AddDisc(root, std::string(name) + "Swatch", color, 120);
            TopLeft(&disc->GetSceneObject(), {1300.0f + (i % 3) * 150, 600.0f + (i / 3) * 150}, {120, 120});
            // A disc is just an Image, so the Button is added by hand and told which graphic is
            // its own. The handler copies the colour, because the swatch table is gone once the
            // scene is built.
            auto* button = disc->GetSceneObject().AddComponent<engine::Button>();
            button->targetGraphic = disc;
            button->onClick.AddListener([lineRef, color] {
                if (lineRef) lineRef->color = color;
            });
            ++i;
        }
    });
}

}  // namespace wobblo::scenes
