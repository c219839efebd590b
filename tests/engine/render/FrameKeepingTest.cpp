/*
 * Checks that the renderer skips drawing when a frame would come out the same, and draws again as
 * soon as something visible changes. The tests run frames until the scene has settled, note
 * framesDrawn, make one change and look at how far the counter moved. Pixels are compared as well,
 * because a counter alone would not show that the right picture was kept or drawn.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderFixture.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {

constexpr Color kRed = Color::FromHex(0xE04030);
constexpr Color kBlue = Color::FromHex(0x3050D0);
// Stands for the clear colour in a table of expected pixels.
constexpr std::uint32_t kBackground = 0xFFFFFFFFu;

// A frame that would draw what the target already holds is not drawn again.
class FrameKeepingTest : public testsupport::RenderTest {
protected:
    void SetUp() override { Build(); }

    // A red box, a text and a blue picture, in place of what there was.
    void Build() {
        // Null on the first build. Later builds remove the previous canvas, or its objects would
        // be drawn along with the new ones.
        if (canvas != nullptr) engine::Destroy(canvas);
        // One case changes the window's clear colour, so each build puts the starting one back.
        window->clearColor = clearColor;
        canvas = MakeCanvas();
        box = MakeImage(canvas, 20, 20, 60, 40, kRed);
        label = MakeRect(canvas, 100, 20, 90, 60, "Label")->AddComponent<Text>();
        label->SetText("Hi");
        label->color = Color::Black();
        picture = std::make_shared<Texture>(4, 4);
        picture->Fill(kBlue);
        Image* shown = MakeImage(canvas, 150, 70, 30, 20, Color::White());
        shown->sprite = std::make_shared<Sprite>(picture, Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f});
    }

    // Returns a copy, so a value taken before a frame stays as it was while the renderer goes on
    // counting.
    CanvasRenderer::Stats Stats() { return window->GetCanvasRenderer().GetStats(); }

public:
    // The cases of a table change these.
    using RenderTest::window;
    const Color clearColor = window->clearColor;
    SceneObject* canvas = nullptr;
    Image* box = nullptr;
    Text* label = nullptr;
    std::shared_ptr<Texture> picture;
};

TEST_F(FrameKeepingTest, AnUnchangedFrameDrawsNothingAndKeepsItsPixels) {
    Frame();
    // The second frame still draws: it draws the stretched picture from a kept copy.
    auto settled = Frame();
    const CanvasRenderer::Stats before = Stats();
    Frame();
    auto later = Frame();
    EXPECT_EQ(Stats().framesDrawn, before.framesDrawn);
    EXPECT_EQ(Stats().framesKept, before.framesKept + 2);
    EXPECT_EQ(settled->Pixels(), later->Pixels()) << "the kept frame is the one drawn";
    EXPECT_EQ(At(*later, 40, 40), Hex(kRed));
}

TEST_F(FrameKeepingTest, EveryKindOfChangeIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(FrameKeepingTest&)> change;
        int x, y;
        std::uint32_t expected;
    };
    // Each case names a pixel that the change must alter. Moving the box to the corner, for
    // instance, makes it cover (5, 5), which was background. The texture case calls Fill alone, so
    // Fill has to mark the texture as changed by itself.
    const Case cases[] = {
        {"a colour", [](FrameKeepingTest& t) { t.box->color = kBlue; }, 40, 40, Hex(kBlue)},
        {"a move",
         [](FrameKeepingTest& t) { t.box->GetSceneObject().GetComponent<RectTransform>()->anchoredPosition = {0, 0}; },
         5, 5, Hex(kRed)},
        {"an object switched off", [](FrameKeepingTest& t) { t.box->GetSceneObject().SetActive(false); }, 40, 40,
         kBackground},
        {"a group's opacity",
         [](FrameKeepingTest& t) { t.box->GetSceneObject().AddComponent<CanvasGroup>()->alpha = 0; }, 40, 40,
         kBackground},
        {"a texture's pixels", [](FrameKeepingTest& t) { t.picture->Fill(kRed); }, 165, 80, Hex(kRed)},
        {"the clear colour", [](FrameKeepingTest& t) { t.window->clearColor = kBlue; }, 5, 95, Hex(kBlue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // Two frames, since the second one still draws. Counting from the first would add that
        // draw to the one caused by the change.
        Frame();
        Frame();
        const std::size_t drawn = Stats().framesDrawn;
        c.change(*this);
        auto frame = Frame();
        EXPECT_EQ(Stats().framesDrawn, drawn + 1);
        // A pixel from At has at most 24 bits, so the marker cannot be mistaken for a real colour.
        // It is replaced here because the window does not exist yet when a constant is made.
        EXPECT_EQ(At(*frame, c.x, c.y), c.expected == kBackground ? Background() : c.expected);
    }
}

TEST_F(FrameKeepingTest, AChangedTextIsDrawn) {
    auto before = Frame();
    Frame();
    const std::size_t drawn = Stats().framesDrawn;
    label->SetText("Hello there");
    auto after = Frame();
    EXPECT_EQ(Stats().framesDrawn, drawn + 1);
    // Whole frames are compared, as the position of a glyph's pixels depends on the font.
    EXPECT_NE(before->Pixels(), after->Pixels());
}

TEST_F(FrameKeepingTest, ARunningTweenDrawsEveryFrameAndTheEndIsKept) {
    Frame();
    tween::Fade(*box, 0.0f, 0.25f);
    const std::size_t drawn = Stats().framesDrawn;
    // Ten frames fall inside the fifteen of the tween, so each shows a new opacity and must be
    // drawn. The next ten run past its end, after which the counter has to stand still.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Stats().framesDrawn, drawn + 10) << "a quarter of a second is fifteen frames";
    for (int i = 0; i < 10; ++i) Frame();
    const std::size_t settled = Stats().framesDrawn;
    auto frame = Frame();
    Frame();
    EXPECT_EQ(Stats().framesDrawn, settled);
    EXPECT_EQ(At(*frame, 40, 40), Background()) << "faded out";
}

TEST_F(FrameKeepingTest, ANewTargetIsDrawnAgain) {
    Frame();
    Frame();
    const std::size_t drawn = Stats().framesDrawn;
    // Tells the renderer that the target no longer holds the last picture. The scene is unchanged,
    // yet it must be drawn once more in full.
    window->GetCanvasRenderer().Invalidate();
    auto frame = Frame();
    EXPECT_EQ(Stats().framesDrawn, drawn + 1);
    EXPECT_EQ(At(*frame, 40, 40), Hex(kRed));
}

}  // namespace
