/*
 * Checks which graphics a raycast finds at a point, and in what order. HitNames turns the hits
 * into object names, front to back. The first test stacks overlapping boxes on three canvases and
 * probes two points; the second builds the same panel and button for every row of a table, changes
 * one thing about them and asks whether the button is still hit.
 */
#include "engine/ui/GraphicRaycaster.hpp"

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::Vector2;

class GraphicRaycasterTest : public testsupport::UITest {
protected:
    std::vector<std::string> HitNames(Vector2 at) {
        std::vector<std::string> names;
        for (const auto& hit : engine::RaycastAll(at)) names.push_back(hit.object->GetName());
        return names;
    }
};

TEST_F(GraphicRaycasterTest, TheTopmostCanvasAndTheLastDrawnGraphicComeFirst) {
    Box("Back", nullptr, {500, 500}, {200, 200});
    engine::SceneObject* front = Box("Front", nullptr, {500, 500}, {200, 200});
    // The child is centred on (500, 500), since Front's bottom-left corner is (400, 400).
    Box("Child", front, {100, 100}, {50, 50});

    engine::SceneObject* overlayObject = engine::SceneObject::Create("Overlay");
    // The orders 5 and -1 put these canvases above and below the one that holds the boxes without
    // a parent.
    overlayObject->AddComponent<engine::Canvas>()->sortingOrder = 5;
    Box("Popup", overlayObject, {500, 500}, {100, 100});
    // Made after the overlay but drawn below it.
    engine::SceneObject* lowObject = engine::SceneObject::Create("Low");
    lowObject->AddComponent<engine::Canvas>()->sortingOrder = -1;
    Box("Floor", lowObject, {500, 500}, {300, 300});
    engine.RunFrame();

    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"Popup", "Child", "Front", "Back", "Floor"}));
    // (420, 420) lies outside Child, which starts at 475, and Popup, which starts at 450, but
    // inside the other three.
    EXPECT_EQ(HitNames({420, 420}), (std::vector<std::string>{"Front", "Back", "Floor"}));
}

TEST_F(GraphicRaycasterTest, WhatLetsHitsThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*setUp)(engine::SceneObject& panel, engine::SceneObject& button);
        bool hit;
    };
    // An alpha of 0 does not let hits through; for a group, blocksRaycasts decides that.
    const Case cases[] = {
        {"plain", [](engine::SceneObject&, engine::SceneObject&) {}, true},
        {"not a raycast target", [](engine::SceneObject&, engine::SceneObject& b) { b.GetComponent<engine::Image>()->raycastTarget = false; }, false},
        {"graphic disabled", [](engine::SceneObject&, engine::SceneObject& b) { b.GetComponent<engine::Image>()->SetEnabled(false); }, false},
        {"object inactive", [](engine::SceneObject&, engine::SceneObject& b) { b.SetActive(false); }, false},
        {"group lets hits through", [](engine::SceneObject& p, engine::SceneObject&) { p.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, false},
        {"inner group ignores the outer one",
         [](engine::SceneObject& p, engine::SceneObject& b) {
             p.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
             // The inner group cuts itself off from the outer one, so the outer blocksRaycasts =
             // false no longer reaches the button.
             b.AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"transparent group still blocks", [](engine::SceneObject& p, engine::SceneObject&) { p.AddComponent<engine::CanvasGroup>()->alpha = 0; }, true},
        {"masked away",
         [](engine::SceneObject& p, engine::SceneObject&) {
             p.AddComponent<engine::RectMask2D>();
             // The mask shrinks to 100 px around x = 500 and ends at 550, short of the probe at
             // 580.
             p.GetComponent<engine::RectTransform>()->sizeDelta = {100, 100};
         },
         false},
        {"turned away",
         [](engine::SceneObject&, engine::SceneObject& b) {
             // Unturned, the button would span x from 300 to 700 and be hit. Turned by 90 degrees
             // it covers only 490 to 510.
             b.GetComponent<engine::RectTransform>()->sizeDelta = {400, 20};
             b.GetTransform().localEulerAngles.z = 90;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel must give no hit of its own, or the rows that expect none would fail.
        engine::SceneObject* panel = Box("Panel", nullptr, {500, 500}, {400, 400}, false);
        // The button's centre is at (500, 500); the probe lies 80 px to its right.
        engine::SceneObject* button = Box("Button", panel, {200, 200}, {200, 200});
        c.setUp(*panel, *button);
        engine.RunFrame();
        EXPECT_EQ(!HitNames({580, 500}).empty(), c.hit);
        // The panel has to go at once, so that the next row does not find it under its probe.
        engine::DestroyImmediate(panel);
    }
}

}  // namespace
