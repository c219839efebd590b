#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/CanvasRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

// A headless window of 200 x 100 pixels over a virtual-clock engine. Canvases have no scaler, so
// canvas units are pixels, and rectangles are placed from the bottom-left corner.
class RenderTest : public EngineTest {
protected:
    RenderTest() : window(engine::Window::Open({.title = "test", .width = 200, .height = 100, .headless = true})) {}

    engine::SceneObject* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return object;
    }

    // A child whose rectangle covers x..x+w, y..y+h of its parent's rectangle, measured from the
    // parent's bottom-left corner.
    engine::SceneObject* MakeRect(engine::SceneObject* parent, float x, float y, float w, float h,
                                  const std::string& name = "Rect") {
        engine::SceneObject* object = engine::SceneObject::Create(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        return object;
    }

    engine::Image* MakeImage(engine::SceneObject* parent, float x, float y, float w, float h, engine::Color color) {
        auto* image = MakeRect(parent, x, y, w, h, "Image")->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    std::shared_ptr<engine::Texture> Frame() {
        engine.RunFrame();
        return window->ReadFrame();
    }

    // The pixel at x and y counted up from the bottom, as 0xRRGGBB.
    static std::uint32_t At(const engine::Texture& frame, int x, int y) {
        const std::uint8_t* p = frame.PixelAt(x, frame.GetHeight() - 1 - y);
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    static std::uint32_t Hex(engine::Color c) {
        auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
        return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }

    std::uint32_t Background() const { return Hex(window->clearColor); }

    std::unique_ptr<engine::Window> window;
};

}  // namespace testsupport
