/*
 * Gives user interface tests a screen, a canvas and a hand to work them with. Boxes are placed by
 * their centre, and the input helpers queue events and then run frames, so their effect can be
 * checked as soon as they return. Longer gestures are built from Press, MoveTo and Release, with
 * one frame for each.
 */
#pragma once

#include <string>

#include "engine/input/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

// A full-HD screen with one canvas at scale 1, so that canvas units are screen pixels.
class UITest : public EngineTest {
protected:
    UITest() {
        engine::Screen::Set(1920, 1080, 96);
        canvasObject = engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // A rectangle of this size whose centre is `centre` pixels from the bottom-left of its parent.
    static engine::RectTransform* AddRect(engine::SceneObject* object, engine::Vector2 centre, engine::Vector2 size) {
        auto* rect = object->AddComponent<engine::RectTransform>();
        // Both anchors sit on the parent's bottom-left corner and the pivot in the middle, so
        // anchoredPosition is the centre and sizeDelta the full size.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return rect;
    }

    engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 centre,
                             engine::Vector2 size, bool withImage = true) {
        // A null parent puts the box directly on the canvas, where its coordinates are screen
        // pixels.
        engine::SceneObject* object = engine::SceneObject::Create(name, parent != nullptr ? parent : canvasObject);
        AddRect(object, centre, size);
        if (withImage) object->AddComponent<engine::Image>();
        return object;
    }

    void Press(engine::Vector2 at) {
        // Before `::` only namespaces and types are looked up, so `engine::Input` means the
        // namespace although the inherited object is called `engine` too.
        engine::Input::PushMouseMove(at);
        engine::Input::PushMouseButton(0, true, at);
        engine.RunFrame();
    }
    void MoveTo(engine::Vector2 at) {
        engine::Input::PushMouseMove(at);
        engine.RunFrame();
    }
    void Release(engine::Vector2 at) {
        engine::Input::PushMouseButton(0, false, at);
        engine.RunFrame();
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    // Presses, moves in `steps` even steps (one frame each) and releases.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        Press(from);
        // The last step has a factor of 1 and lands on `to`, so the release adds no movement. With
        // 4 steps the factors are 0.25, 0.5, 0.75 and 1.
        for (int i = 1; i <= steps; ++i) MoveTo(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
    void Key(engine::KeyCode key) {
        // Down and up are queued together, and two frames are run for them.
        engine::Input::PushKey(key, true);
        engine::Input::PushKey(key, false);
        engine.RunFrames(2);
    }
    void Type(const std::string& text) {
        engine::Input::PushText(text);
        engine.RunFrame();
    }

    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testsupport
