/*
 * Checks that a right-to-left layout moves things to the mirrored place on the screen while
 * pictures keep their own left and right, unless they are marked to turn. Drawing and touch are
 * tested together: a pixel shows what stands at a point, and a raycast at that point must find the
 * same object. The layout direction is static state, so the fixture sets it back to left to right
 * after each test. On the 200-pixel screen a span from a to b lands at 200 - b to 200 - a.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Sprite.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/ui/GraphicRaycaster.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutDirection.hpp"

using namespace engine;

namespace {

const Color kRed = Color::FromHex(0xFF0000);
const Color kBlue = Color::FromHex(0x0000FF);
const Color kGreen = Color::FromHex(0x00FF00);

// A right-to-left layout mirrors where things stand on the 200 x 100 screen, not what they show.
class MirroredLayoutTest : public testsupport::RenderTest {
protected:
    ~MirroredLayoutTest() override { LayoutDirection::SetRightToLeft(false); }

    // A picture red on its left half and blue on its right.
    Image* Picture(SceneObject* parent, float x, float y, float w, float h) {
        auto texture = std::make_shared<Texture>(16, 2);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 16; ++tx) texture->SetPixel(tx, ty, tx < 8 ? kRed : kBlue);
        texture->MarkChanged();
        Image* image = MakeImage(parent, x, y, w, h, Color::White());
        image->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 16, 2}, Vector2{0.5f, 0.5f});
        return image;
    }

    std::string HitAt(Vector2 point) {
        auto hits = RaycastAll(point);
        // Gives the name of the foremost hit, or an empty string when nothing lies under the
        // point.
        return hits.empty() ? "" : hits.front().object->GetName();
    }
};

TEST_F(MirroredLayoutTest, PlacesMirrorButPicturesKeepTheirSidesAndArrowsTurn) {
    struct Case {
        bool rightToLeft;
        // Screen x of the picture's red and blue halves, and of the arrow's red half.
        int red, blue, arrowRed;
    };
    // The picture at 0 to 60 moves to 140 to 200 with red still on its left, so 155 is red and 185
    // blue. The arrow at 80 to 140 moves to 60 to 120 and is turned over, so its red half is now
    // 90 to 120 and holds 105.
    const Case cases[] = {{false, 15, 45, 95}, {true, 155, 185, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightToLeft ? "right to left" : "left to right");
        LayoutDirection::SetRightToLeft(c.rightToLeft);
        SceneObject* canvas = MakeCanvas();
        Picture(canvas, 0, 0, 60, 40);
        Picture(canvas, 80, 60, 60, 40)->turnsWithLayout = true;
        auto frame = Frame();
        EXPECT_EQ(At(*frame, c.red, 20), Hex(kRed));
        EXPECT_EQ(At(*frame, c.blue, 20), Hex(kBlue));
        EXPECT_EQ(At(*frame, c.arrowRed, 80), Hex(kRed));
        DestroyImmediate(canvas);
        // Runs a frame without the old canvas, so that the next direction starts from an empty
        // screen.
        engine.RunFrame();
    }
}

TEST_F(MirroredLayoutTest, TouchesFindWhatIsDrawnUnderTheFinger) {
    LayoutDirection::SetRightToLeft(true);
    SceneObject* canvas = MakeCanvas();
    MakeImage(canvas, 0, 0, 50, 100, kRed)->GetSceneObject().SetName("Start");
    MakeImage(canvas, 150, 0, 50, 100, kBlue)->GetSceneObject().SetName("End");
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 180, 50), Hex(kRed));
    EXPECT_EQ(HitAt({180, 50}), "Start");
    EXPECT_EQ(HitAt({20, 50}), "End");
}

TEST_F(MirroredLayoutTest, ARowRunsFromTheRight) {
    LayoutDirection::SetRightToLeft(true);
    SceneObject* canvas = MakeCanvas();
    SceneObject* row = MakeRect(canvas, 0, 0, 200, 40, "Row");
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->childForceExpandWidth = false;
    // Neither stretched nor resized, the children keep their 40 units and fill 160 to 200, 120 to
    // 160 and 80 to 120 from the right.
    layout->childControlWidth = false;
    for (Color color : {kRed, kGreen, kBlue}) MakeImage(row, 0, 0, 40, 40, color);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 180, 20), Hex(kRed)) << "the first at the right";
    EXPECT_EQ(At(*frame, 140, 20), Hex(kGreen));
    EXPECT_EQ(At(*frame, 100, 20), Hex(kBlue));
}

// A part that keeps its sides (a page being painted) takes the mirrored place, but inside it
// left is left, for the eye and for the finger.
TEST_F(MirroredLayoutTest, APartThatKeepsItsSidesIsTurnedBackInside) {
    LayoutDirection::SetRightToLeft(true);
    SceneObject* canvas = MakeCanvas();
    SceneObject* page = MakeRect(canvas, 0, 0, 100, 100, "Page");
    // The page itself moves to 100 to 200, but its content is laid out from its left edge as
    // usual: the red strip covers 100 to 130, and the picture 150 to 200 with red up to 175.
    page->GetComponent<RectTransform>()->keepsSides = true;
    MakeImage(page, 0, 0, 30, 100, kRed)->GetSceneObject().SetName("PageLeft");
    Picture(page, 50, 0, 50, 100);
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 110, 50), Hex(kRed)) << "the page's left edge, on the right half of the screen";
    EXPECT_EQ(At(*frame, 160, 50), Hex(kRed)) << "its picture not turned over";
    EXPECT_EQ(At(*frame, 190, 50), Hex(kBlue));
    EXPECT_EQ(HitAt({110, 50}), "PageLeft");
    const Vector2 local = page->GetTransform().InverseTransformPoint({110, 50});
    const Rect rect = page->GetComponent<RectTransform>()->GetRect();
    // Screen x 110 is 10 of 100 units into the page, hence 0.1. A page mirrored inside would give
    // about 0.9.
    EXPECT_NEAR((local.x - rect.x) / rect.width, 0.1f, 0.02f) << "a touch there is near the page's left";
}

}  // namespace
