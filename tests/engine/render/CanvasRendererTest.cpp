/*
 * Draws small canvas scenes into a 200 x 100 headless window and compares single pixels with the
 * expected colours. Each test builds its objects through the fixture's helpers, runs one engine
 * frame, reads the picture back and samples it with y counted up from the bottom. Several tests
 * then change a property and draw again, which shows that the renderer picks up the change. The
 * sample points are worked out from the rectangles, so moving an object means moving its samples
 * too. The last test reads the renderer's counters as well, to see when textures are uploaded and
 * freed.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Shapes.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/render/RenderFixture.hpp"

using namespace engine;

namespace {

constexpr Color kRed = Color::FromHex(0xE04030);
constexpr Color kBlue = Color::FromHex(0x3050D0);

class CanvasRendererTest : public testsupport::RenderTest {};

TEST_F(CanvasRendererTest, ImagesFillTheirRectanglesOverTheClearColor) {
    SceneObject* canvas = MakeCanvas();
    MakeImage(canvas, 10, 10, 40, 30, kRed);
    MakeImage(canvas, 120, 50, 60, 40, kBlue);
    auto frame = Frame();
    // Stops the test here if no picture came back, since the lines below dereference it.
    ASSERT_TRUE(frame);
    EXPECT_EQ(At(*frame, 30, 25), Hex(kRed));
    EXPECT_EQ(At(*frame, 10, 10), Hex(kRed)) << "the first pixel inside";
    // The rectangle starts at 10, 10 and is 40 by 30, so it covers x 10 to 49 and y 10 to 39. The
    // samples at x 50 and y 40 are the first pixels beyond it.
    EXPECT_EQ(At(*frame, 49, 39), Hex(kRed)) << "the last pixel inside";
    EXPECT_EQ(At(*frame, 50, 25), Background());
    EXPECT_EQ(At(*frame, 30, 40), Background());
    EXPECT_EQ(At(*frame, 150, 70), Hex(kBlue));
    EXPECT_EQ(At(*frame, 100, 5), Background());
}

TEST_F(CanvasRendererTest, DrawingOrderFollowsSortingOrderThenHierarchy) {
    // The canvas with the higher order is created first, so drawing in order of creation would put
    // the red image on top and fail the test.
    SceneObject* top = MakeCanvas(5, "Top");
    SceneObject* bottom = MakeCanvas(1, "Bottom");
    MakeImage(top, 0, 0, 60, 60, kBlue);
    MakeImage(bottom, 0, 0, 100, 100, kRed);
    // Within a canvas a later sibling, and a child, draw over what came before.
    SceneObject* panel = &MakeImage(bottom, 120, 0, 60, 60, kRed)->GetSceneObject();
    MakeImage(panel, 10, 10, 20, 20, kBlue);
    // On the screen the panel starts at x 120, its first child covers 130 to 149, and this second
    // child 150 to 169. The red grandchild covers 150 to 159 and y 10 to 19, so 155, 15 is red
    // while 165, 25 still shows its blue parent.
    MakeImage(&MakeImage(panel, 30, 10, 20, 20, kBlue)->GetSceneObject(), 0, 0, 10, 10, kRed);

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 30, 30), Hex(kBlue)) << "the higher sorting order is on top";
    EXPECT_EQ(At(*frame, 80, 80), Hex(kRed));
    EXPECT_EQ(At(*frame, 140, 20), Hex(kBlue));
    EXPECT_EQ(At(*frame, 155, 15), Hex(kRed)) << "a child over its parent";
    EXPECT_EQ(At(*frame, 165, 25), Hex(kBlue));

    // Order 0 is now below the other canvas's 1, so the same pixel must change from blue to red.
    top->GetComponent<Canvas>()->sortingOrder = 0;
    frame = Frame();
    EXPECT_EQ(At(*frame, 30, 30), Hex(kRed));
}

TEST_F(CanvasRendererTest, NestedCanvasWithItsOwnOrderDrawsInThatOrder) {
    SceneObject* outer = MakeCanvas(0, "Outer");
    SceneObject* holder = MakeRect(outer, 0, 0, 200, 100, "Holder");
    auto* nested = holder->AddComponent<Canvas>();
    // The nested canvas sits inside one of order 0, so its order of 10 has to be compared with the
    // separate canvas of order 5 and not just among its siblings.
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    MakeImage(holder, 0, 0, 50, 50, kBlue);
    SceneObject* middle = MakeCanvas(5, "Middle");
    MakeImage(middle, 0, 0, 100, 100, kRed);

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 25, 25), Hex(kBlue)) << "order 10 over order 5 though its parent is order 0";
    EXPECT_EQ(At(*frame, 75, 75), Hex(kRed));
}

TEST_F(CanvasRendererTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    SceneObject* canvas = MakeCanvas();
    Image* hidden = MakeImage(canvas, 0, 0, 50, 50, kRed);
    hidden->GetSceneObject().SetActive(false);
    Image* disabled = MakeImage(canvas, 60, 0, 50, 50, kRed);
    // Disabling the component leaves its object active, which is a different way to hide an image
    // than the SetActive calls around it.
    disabled->SetEnabled(false);
    SceneObject* group = MakeRect(canvas, 120, 0, 80, 100);
    MakeImage(group, 0, 0, 50, 50, kRed);
    group->SetActive(false);
    MakeImage(canvas, 0, 60, 40, 40, kBlue);

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 25, 25), Background());
    EXPECT_EQ(At(*frame, 85, 25), Background());
    EXPECT_EQ(At(*frame, 140, 25), Background()) << "an inactive parent hides its children";
    EXPECT_EQ(At(*frame, 20, 80), Hex(kBlue));
}

TEST_F(CanvasRendererTest, CanvasGroupsMultiplyTheirAlphaDownTheHierarchy) {
    // Over black, a white image's channel value is its effective alpha times 255, so the alpha can
    // be read straight from the pixel: 0.5 gives 128, 0.25 gives 64 and 0.75 gives 191.
    window->clearColor = Color::Black();
    SceneObject* canvas = MakeCanvas();
    SceneObject* outer = MakeRect(canvas, 0, 0, 200, 100);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage(outer, 0, 0, 40, 40, Color::White());
    SceneObject* inner = MakeRect(outer, 50, 0, 150, 100);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage(inner, 0, 0, 40, 40, Color::White());
    SceneObject* independent = MakeRect(outer, 100, 0, 100, 100);
    auto* own = independent->AddComponent<CanvasGroup>();
    own->alpha = 0.75f;
    // With the outer group's 0.5 multiplied in, this would be 0.375 and read about 96 in place of
    // 191.
    own->ignoreParentGroups = true;
    MakeImage(independent, 0, 0, 40, 40, Color::White());
    MakeImage(canvas, 160, 0, 40, 40, Color(1, 1, 1, 0.5f));

    auto frame = Frame();
    EXPECT_NEAR(At(*frame, 20, 20) & 0xFF, 128, 2);
    EXPECT_NEAR(At(*frame, 70, 20) & 0xFF, 64, 2) << "half of half";
    EXPECT_NEAR(At(*frame, 120, 20) & 0xFF, 191, 2) << "ignores the groups above";
    EXPECT_NEAR(At(*frame, 180, 20) & 0xFF, 128, 2) << "the colour's own alpha";
}

TEST_F(CanvasRendererTest, RectMaskClipsItsSubtree) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* viewport = MakeRect(canvas, 20, 20, 60, 60);
    viewport->AddComponent<RectMask2D>();
    MakeImage(viewport, -20, -20, 200, 100, kRed);
    // The outer mask covers 20 to 79 on both axes. This one starts at 20 + 30 = 50 and would reach
    // to 149, so the two overlap from 50 to 79. The pixel 79, 79 lies in both, while 85, 85 lies
    // in the inner one alone and must stay empty.
    SceneObject* inner = MakeRect(viewport, 30, 30, 100, 100);
    inner->AddComponent<RectMask2D>();
    MakeImage(inner, -50, -50, 300, 300, kBlue);
    MakeImage(canvas, 150, 0, 50, 50, kBlue);

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 30, 30), Hex(kRed));
    EXPECT_EQ(At(*frame, 10, 10), Background()) << "outside the mask";
    EXPECT_EQ(At(*frame, 100, 50), Background());
    EXPECT_EQ(At(*frame, 79, 79), Hex(kBlue)) << "inside both masks";
    EXPECT_EQ(At(*frame, 85, 85), Background()) << "nested masks intersect";
    EXPECT_EQ(At(*frame, 175, 25), Hex(kBlue)) << "nothing outside the masked part is clipped";
}

TEST_F(CanvasRendererTest, RadialFillSweepsClockwiseFromTheTop) {
    SceneObject* canvas = MakeCanvas();
    Image* fill = MakeImage(canvas, 50, 0, 100, 100, kRed);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    // The image covers x 50 to 149 around a centre at 100, 50, and the samples lie in the middle
    // of its four quarters. A fill of 0.25 takes just the quarter after twelve o'clock, the top
    // right.
    fill->fillAmount = 0.25f;

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 125, 75), Hex(kRed)) << "top right";
    EXPECT_EQ(At(*frame, 125, 25), Background()) << "bottom right";
    EXPECT_EQ(At(*frame, 75, 25), Background()) << "bottom left";
    EXPECT_EQ(At(*frame, 75, 75), Background()) << "top left";

    // Three quarters add the bottom right and then the bottom left, leaving the top left as the
    // one still empty.
    fill->fillAmount = 0.75f;
    frame = Frame();
    EXPECT_EQ(At(*frame, 125, 25), Hex(kRed));
    EXPECT_EQ(At(*frame, 75, 25), Hex(kRed));
    EXPECT_EQ(At(*frame, 75, 75), Background());
}

TEST_F(CanvasRendererTest, LinearFillsShowPartOfTheImage) {
    SceneObject* canvas = MakeCanvas();
    Image* horizontal = MakeImage(canvas, 0, 0, 100, 40, kRed);
    horizontal->type = Image::Type::Filled;
    horizontal->fillMethod = Image::FillMethod::Horizontal;
    // 0.3 of 100 units ends at x 30, between the samples at 20 and 40.
    horizontal->fillAmount = 0.3f;
    Image* vertical = MakeImage(canvas, 0, 50, 100, 50, kBlue);
    vertical->type = Image::Type::Filled;
    vertical->fillMethod = Image::FillMethod::Vertical;
    // Half of 50 units above y 50 ends at y 75, so the fill grows from the bottom: 60 is covered
    // and 90 is not.
    vertical->fillAmount = 0.5f;

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 20, 20), Hex(kRed));
    EXPECT_EQ(At(*frame, 40, 20), Background());
    EXPECT_EQ(At(*frame, 50, 60), Hex(kBlue));
    EXPECT_EQ(At(*frame, 50, 90), Background());
}

TEST_F(CanvasRendererTest, RotatedImagesTurnWithTheirTransform) {
    SceneObject* canvas = MakeCanvas();
    Image* diamond = MakeImage(canvas, 100, 50, 60, 60, kRed);
    auto* rect = diamond->GetComponent<RectTransform>();
    // With the pivot in the middle, the position 100, 50 given above becomes the image's centre
    // and the point it turns about.
    rect->pivot = {0.5f, 0.5f};
    // Half the diagonal is 30 times the square root of 2, about 42.4, so the upper corner reaches
    // y 92 and covers 90. The point 126, 76 is 26 + 26 = 52 away along the axes, which is more
    // than 42.4, so the turned square misses it.
    diamond->GetTransform().localEulerAngles.z = 45;

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 100, 50), Hex(kRed));
    EXPECT_EQ(At(*frame, 100, 90), Hex(kRed)) << "a corner turned up past the square's edge";
    EXPECT_EQ(At(*frame, 126, 76), Background()) << "where the unturned corner was";
}

TEST_F(CanvasRendererTest, SpritesShowTheirPixelsAndSlicedOnesKeepTheirCorners) {
    auto texture = std::make_shared<Texture>(2, 2);
    texture->SetPixel(0, 0, kRed);   // top left
    texture->SetPixel(1, 0, kBlue);  // top right
    texture->SetPixel(0, 1, kBlue);
    texture->SetPixel(1, 1, kRed);
    texture->MarkChanged();
    SceneObject* canvas = MakeCanvas();
    // White as the image colour leaves the sprite's own pixel colours unchanged.
    Image* picture = MakeImage(canvas, 0, 0, 80, 80, Color::White());
    picture->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 2, 2}, Vector2{0.5f, 0.5f});
    Image* button = MakeImage(canvas, 100, 0, 100, 60, Color::White());
    button->sprite = Shapes::RoundedRect(20);
    button->type = Image::Type::Sliced;

    auto frame = Frame();
    // Texture rows count from the top while At counts from the bottom, so y 70 of 80 shows row 0.
    // The samples keep well away from the middle, where smoothing could mix neighbouring pixels.
    EXPECT_EQ(At(*frame, 10, 70), Hex(kRed)) << "the texture's top row is the image's top";
    EXPECT_EQ(At(*frame, 70, 70), Hex(kBlue));
    EXPECT_EQ(At(*frame, 10, 10), Hex(kBlue));
    // One pixel in from the corner lies outside a rounding of radius 20. The sample at 150, 1 is
    // just as close to the edge, but on its straight part.
    EXPECT_EQ(At(*frame, 101, 1), Background()) << "a round corner at full radius, not stretched";
    EXPECT_EQ(At(*frame, 150, 30), 0xFFFFFFu);
    EXPECT_EQ(At(*frame, 150, 1), 0xFFFFFFu) << "straight edges reach the rectangle";
}

TEST_F(CanvasRendererTest, ASlicedBoxAtAFractionalPlaceAndSizeHasNoSeams) {
    SceneObject* canvas = MakeCanvas();
    // Behind it a dark box, which a gap between the box's parts would show.
    MakeImage(canvas, 0, 0, 200, 100, Color(0.1f, 0.1f, 0.1f, 1));
    const struct {
        float x, y, w, h;
    } boxes[] = {{10.4f, 10.6f, 60.7f, 50.3f}, {90.6f, 20.2f, 70.5f, 66.6f}};
    for (const auto& b : boxes) {
        Image* box = MakeImage(canvas, b.x, b.y, b.w, b.h, Color::White());
        box->sprite = Shapes::RoundedRect(12);
        box->type = Image::Type::Sliced;
    }
    auto frame = Frame();
    for (const auto& b : boxes) {
        // Every pixel on the cross through the middle, away from the round corners, is white.
        const int cx = static_cast<int>(b.x + b.w / 2), cy = static_cast<int>(b.y + b.h / 2);
        // The loops start up to two pixels inside the box and stop short of its far side, because
        // a fractional edge covers its pixels only partly. For the first box x runs from 12 to 69,
        // while the box spans 10.4 to 71.1.
        for (int x = static_cast<int>(b.x) + 2; x < static_cast<int>(b.x + b.w) - 1; ++x)
            EXPECT_EQ(At(*frame, x, cy), 0xFFFFFFu) << x << "," << cy;
        for (int y = static_cast<int>(b.y) + 2; y < static_cast<int>(b.y + b.h) - 1; ++y)
            EXPECT_EQ(At(*frame, cx, y), 0xFFFFFFu) << cx << "," << y;
    }
}

TEST_F(CanvasRendererTest, PreservedAspectCentresTheSprite) {
    auto texture = std::make_shared<Texture>(4, 2);
    texture->Fill(kRed);
    SceneObject* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, 50, 50, 100, 100, Color::White());
    image->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    image->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 4, 2}, Vector2{0.5f, 0.5f});
    // A sprite of 4 by 2 fits into 100 by 100 as 100 by 50, which centred covers y 25 to 75. So y
    // 50 shows it, while 10 and 90 fall into the empty bands.
    image->preserveAspect = true;

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 50, 50), Hex(kRed));
    EXPECT_EQ(At(*frame, 50, 10), Background());
    EXPECT_EQ(At(*frame, 50, 90), Background());
}

TEST_F(CanvasRendererTest, RawImagesShowThePartOfTheTextureTheirUvRectNames) {
    auto texture = std::make_shared<Texture>(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) texture->SetPixel(x, y, x < 10 ? kRed : kBlue);
    SceneObject* canvas = MakeCanvas();
    auto* raw = MakeRect(canvas, 0, 0, 100, 100)->AddComponent<RawImage>();
    raw->texture = texture;
    // Starting halfway across and half the width wide, this picks columns 10 to 19 of the 20,
    // which are the blue ones. Showing the whole texture would make the sample at x 10 red.
    raw->uvRect = {0.5f, 0, 0.5f, 1};

    auto frame = Frame();
    EXPECT_EQ(At(*frame, 10, 50), Hex(kBlue));
    EXPECT_EQ(At(*frame, 90, 50), Hex(kBlue));
}

TEST_F(CanvasRendererTest, TexturesUploadOnceAndAgainOnlyWhereTheyChanged) {
    auto texture = std::make_shared<Texture>(100, 100);
    texture->Fill(kRed);
    SceneObject* canvas = MakeCanvas();
    auto* raw = MakeRect(canvas, 0, 0, 100, 100)->AddComponent<RawImage>();
    raw->texture = texture;
    Frame();
    Frame();
    CanvasRenderer& renderer = window->GetCanvasRenderer();
    // Two frames have been drawn, so a count of one means that the second reused the uploaded
    // copy.
    EXPECT_EQ(renderer.GetStats().textureUploads, 1u);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) texture->SetPixel(x, y, kBlue);
    // Names just the changed block, which should lead to a partial upload. The texture is drawn at
    // one texel per pixel, so its rows 0 to 9 appear at y 99 down to 90, and y 95 shows the new
    // blue.
    texture->MarkChanged(RectInt{0, 0, 10, 10});
    auto frame = Frame();
    EXPECT_EQ(renderer.GetStats().partialTextureUploads, 1u);
    EXPECT_EQ(At(*frame, 5, 95), Hex(kBlue)) << "rows count from the top of the texture";
    EXPECT_EQ(At(*frame, 50, 50), Hex(kRed));

    raw->texture = nullptr;
    // The image and this test each hold a reference, and both must go before the texture itself
    // does. The frame that follows lets the renderer drop its copy.
    texture.reset();
    Frame();
    EXPECT_EQ(renderer.Textures().Count(), 0u) << "the copy of a texture that is gone is freed";
}

}  // namespace
