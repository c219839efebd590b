/*
 * Draws scaled pictures in real frames and checks the renderer's store of ready stretched copies,
 * both by comparing pixels and by reading the store's counters. Each test builds a canvas scene,
 * then runs several frames, because a copy is made only for a stretch that comes back in the next
 * frame. The tests cover a still scene, a texture repainted between frames and a picture that
 * never keeps its size.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Shapes.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"

using namespace engine;

namespace {

constexpr Color kRed = Color::FromHex(0xE04030);
constexpr Color kBlue = Color::FromHex(0x3050D0);

class StretchCacheTest : public testsupport::RenderTest {
protected:
    // A texture whose every pixel differs from its neighbours, so that any shift in the stretch shows.
    static std::shared_ptr<Texture> Corners() {
        auto texture = std::make_shared<Texture>(37, 29);
        // Red grows with x and green with y, while blue jumps: at (1, 0) it is 7 % 11 / 10 = 0.7.
        // Alpha is 0.5 in even columns and 1 in odd ones, so blending is compared as well.
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x)
                texture->SetPixel(x, y, Color(x / 36.0f, y / 28.0f, (x * 7 + y * 13) % 11 / 10.0f, 0.5f + (x % 2) * 0.5f));
        // Pixels set one by one are announced once, after the last of them; the tests that use
        // Fill make no such call.
        texture->MarkChanged();
        return texture;
    }

    // The sprite covers the whole texture, and the white image colour leaves the texture's own
    // colours as they are.
    Image* Picture(SceneObject* parent, float x, float y, float w, float h, const std::shared_ptr<Texture>& texture) {
        Image* image = MakeImage(parent, x, y, w, h, Color::White());
        image->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, static_cast<float>(texture->GetWidth()),
                                                               static_cast<float>(texture->GetHeight())},
                                                 Vector2{0.5f, 0.5f});
        return image;
    }

    std::size_t Made() { return window->GetCanvasRenderer().Stretches().made; }
};

TEST_F(StretchCacheTest, StretchesDrawnFromKeptCopiesLookAsTheFirstFrame) {
    SceneObject* canvas = MakeCanvas();
    MakeImage(canvas, 0, 0, 200, 100, kBlue);
    Picture(canvas, 3.5f, 4.25f, 61.7f, 40.3f, Corners());
    Image* tinted = Picture(canvas, 70, 10, 37, 83, Corners());
    tinted->color = Color(1, 0.5f, 0.25f, 0.6f);
    Image* button = MakeImage(canvas, 110, 5, 85, 50, kRed);
    button->sprite = Shapes::RoundedRect(16);
    button->type = Image::Type::Sliced;
    button->GetSceneObject().AddComponent<CanvasGroup>()->alpha = 0.7f;
    // One cut by the screen's edge, one by its mask, one by both.
    Picture(canvas, 170.5f, -9.5f, 47, 31, Corners());
    SceneObject* mask = MakeRect(canvas, 110, 60, 40, 35, "Mask");
    mask->AddComponent<RectMask2D>();
    Picture(mask, 5, 3, 23, 45, Corners());
    Picture(mask, 30, 10, 50, 50, Corners());

    // The first frame has no earlier one to repeat, so it shows the plain stretch that the later
    // two are measured against.
    auto first = Frame();
    auto second = Frame();
    auto third = Frame();
    ASSERT_TRUE(first && second && third);
    EXPECT_GT(Made(), 0u) << "a stretch drawn two frames in a row is kept";
    EXPECT_EQ(first->Pixels(), second->Pixels());
    EXPECT_EQ(first->Pixels(), third->Pixels()) << "the kept copies land exactly where the stretch did";
}

TEST_F(StretchCacheTest, ATextureWhosePixelsChangeIsStretchedAgain) {
    auto texture = std::make_shared<Texture>(4, 4);
    texture->Fill(kRed);
    SceneObject* canvas = MakeCanvas();
    Picture(canvas, 10, 10, 90, 70, texture);
    // Two frames let the copy of the red pixels come into being, so that the change below meets a
    // kept copy and not an empty store.
    Frame();
    Frame();
    EXPECT_EQ(At(*Frame(), 50, 40), Hex(kRed));
    const std::size_t made = Made();

    texture->Fill(kBlue);
    EXPECT_EQ(At(*Frame(), 50, 40), Hex(kBlue)) << "not the copy of the old pixels";
    // The changed pixels were first seen in the frame before; this one repeats them, which is what
    // makes a new copy worth keeping.
    Frame();
    EXPECT_EQ(At(*Frame(), 50, 40), Hex(kBlue));
    EXPECT_GT(Made(), made) << "the new pixels are kept in a new copy";
}

TEST_F(StretchCacheTest, ASizeThatChangesEveryFrameKeepsNothing) {
    SceneObject* canvas = MakeCanvas();
    Image* growing = Picture(canvas, 10, 10, 20, 20, Corners());
    auto* rect = growing->GetSceneObject().GetComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) {
        // The sizes run 20x20, 27x25, 34x30, 41x35, 48x40, so no two frames ask for the same
        // stretch.
        rect->sizeDelta = {20.0f + 7 * i, 20.0f + 5 * i};
        Frame();
    }
    EXPECT_EQ(Made(), 0u);
    EXPECT_EQ(window->GetCanvasRenderer().Stretches().Count(), 1u) << "only the last frame's stretch is remembered";
}

}  // namespace
