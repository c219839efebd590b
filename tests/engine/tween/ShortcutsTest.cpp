/*
 * Checks the helpers that tween common properties of scene objects, graphics, canvas groups and
 * rects, and the ones that feed a callback or type out text. Each case starts a tween, runs the
 * frames its duration needs on the virtual clock and compares the property with its target. 0.1 s
 * is six frames.
 */
#include "engine/tween/Shortcuts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine::tween {
namespace {

class TweenShortcuts : public testing::Test {
protected:
    Engine engine{EngineOptions{.virtualClock = true}};
};

TEST_F(TweenShortcuts, EachMovesItsPropertyToTheEnd) {
    // A parent offset tells world moves from local ones.
    SceneObject* parent = SceneObject::Create("Parent");
    // With the parent at (100, 100), a world move to (110, 120) must end at local (10, 20); a
    // helper that ignored the parent would leave (110, 120).
    parent->GetTransform().localPosition = {100, 100};
    SceneObject* child = SceneObject::Create("Child", parent);
    child->GetTransform().localPosition = {1, 2, 3};
    Transform& t = child->GetTransform();
    auto* image = child->AddComponent<Image>();
    auto* group = child->AddComponent<CanvasGroup>();
    auto* rect = SceneObject::Create("Rect")->AddComponent<RectTransform>();

    struct Case {
        const char* name;
        std::function<Tween()> start;
        std::function<void()> check;
    };
    // The cases share their objects and run in order, so an expectation can depend on the one
    // before: "move x" expects y 20 left by "move", and "local y" expects x 7 left by "local x".
    // The single-axis cases thereby also prove that the other axes stay put. Insert or reorder
    // cases with care.
    const Case cases[] = {
        {"fade group", [&] { return Fade(*group, 0.25f, 0.1f); }, [&] { EXPECT_EQ(group->alpha, 0.25f); }},
        {"fade graphic", [&] { return Fade(*image, 0.5f, 0.1f); },
         [&] { EXPECT_EQ(image->color, Color(1, 1, 1, 0.5f)); }},
        {"colour", [&] { return ColorTo(*image, Color(0.4f, 0.3f, 0.9f), 0.1f); },
         [&] { EXPECT_EQ(image->color, Color(0.4f, 0.3f, 0.9f)); }},
        {"move", [&] { return Move(*child, {110, 120}, 0.1f); },
         [&] { EXPECT_EQ(t.localPosition, Vector3(10, 20)); }},
        {"move x", [&] { return MoveX(*image, 150, 0.1f); }, [&] { EXPECT_EQ(t.localPosition, Vector3(50, 20)); }},
        {"move y", [&] { return MoveY(*child, 90, 0.1f); }, [&] { EXPECT_EQ(t.localPosition, Vector3(50, -10)); }},
        {"local move", [&] { return LocalMove(*child, {1, 2, 3}, 0.1f); },
         [&] { EXPECT_EQ(t.localPosition, Vector3(1, 2, 3)); }},
        {"local x", [&] { return LocalMoveX(*child, 7, 0.1f); }, [&] { EXPECT_EQ(t.localPosition, Vector3(7, 2, 3)); }},
        {"local y", [&] { return LocalMoveY(*child, 8, 0.1f); }, [&] { EXPECT_EQ(t.localPosition, Vector3(7, 8, 3)); }},
        {"scale", [&] { return Scale(*child, 1.5f, 0.1f); }, [&] { EXPECT_EQ(t.localScale, Vector3(1.5f, 1.5f, 1.5f)); }},
        {"scale vector", [&] { return Scale(*child, {2, 3, 1}, 0.1f); },
         [&] { EXPECT_EQ(t.localScale, Vector3(2, 3, 1)); }},
        {"rotate", [&] { return LocalRotate(*child, {0, 0, -45}, 0.1f); },
         [&] { EXPECT_EQ(t.localEulerAngles, Vector3(0, 0, -45)); }},
        {"anchor", [&] { return AnchorMove(*rect, {30, 40}, 0.1f); },
         [&] { EXPECT_EQ(rect->anchoredPosition, Vector2(30, 40)); }},
        {"anchor x", [&] { return AnchorMoveX(*rect, 5, 0.1f); },
         [&] { EXPECT_EQ(rect->anchoredPosition, Vector2(5, 40)); }},
        {"anchor y", [&] { return AnchorMoveY(*rect, 6, 0.1f); },
         [&] { EXPECT_EQ(rect->anchoredPosition, Vector2(5, 6)); }},
        {"pivot x", [&] { return PivotX(*rect, 1, 0.1f); }, [&] { EXPECT_EQ(rect->pivot, Vector2(1, 0.5f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween = c.start();
        engine.RunFrames(6);
        // A finished tween ends by itself even while a handle to it is still held.
        EXPECT_FALSE(tween.IsActive());
        c.check();
    }
}

TEST_F(TweenShortcuts, ValueHandsEveryStepToItsCallback) {
    std::vector<float> seen;
    // Three frames give 2 + 2/3, 2 + 4/3 and exactly 4. The starting value 2 is not reported.
    Value(2, 4, 0.05f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Two frames more than needed, to show that the callback is not called again after the end.
    engine.RunFrames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 2.6667f, 1e-3f);
    EXPECT_NEAR(seen[1], 3.3333f, 1e-3f);
    EXPECT_EQ(seen[2], 4);
}

TEST_F(TweenShortcuts, TypingRevealsWholeCharactersAtAnEvenPace) {
    auto* text = SceneObject::Create("Label")->AddComponent<Text>();
    text->SetText("old");
    // Five characters of one to four bytes each.
    const std::string word = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
    // Five characters in 0.5 s make one every 0.1 s, six frames. Pacing by the 11 bytes instead
    // would show parts of characters and miss these frames.
    TypeText(*text, word, 0.5f);

    struct Step {
        int frame;
        std::string shown;
    };
    // At frame 1 the old text is already gone although no character is due; after that, each step
    // ends on a whole character.
    const Step steps[] = {
        {1, ""},
        {6, "a"},
        {12, "a\xC3\xB1"},
        {18, "a\xC3\xB1\xE2\x82\xAC"},
        {24, "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {30, word},
    };
    int ran = 0;
    for (const Step& step : steps) {
        engine.RunFrames(step.frame - ran);
        ran = step.frame;
        EXPECT_EQ(text->GetText(), step.shown) << "after frame " << step.frame;
    }
}

}  // namespace
}  // namespace engine::tween
