/*
 * Works buttons, toggles and sliders with simulated taps and drags, and checks their values, their
 * listeners and what they show. Widgets are assembled from plain boxes: a button is a box with a
 * component, while toggles and sliders get child boxes for the checkmark, the fill and the handle.
 * Settings are made first, then usually a frame runs, then the input follows. Loops that build a
 * widget for each case destroy it at the end, because the next one takes the same place.
 */
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::Color;
using engine::Vector2;

class WidgetTest : public testsupport::UITest {};

TEST_F(WidgetTest, AButtonClicksOnlyWhileInteractable) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and get the panel and
        // the button handed in.
        void (*setUp)(engine::SceneObject& panel, engine::Button& button);
        int clicks;
    };
    const Case cases[] = {
        {"interactable", [](engine::SceneObject&, engine::Button&) {}, 1},
        {"switched off", [](engine::SceneObject&, engine::Button& b) { b.interactable = false; }, 0},
        {"group not interactable", [](engine::SceneObject& p, engine::Button&) { p.AddComponent<engine::CanvasGroup>()->interactable = false; }, 0},
        {"group ignored",
         [](engine::SceneObject& p, engine::Button& b) {
             p.AddComponent<engine::CanvasGroup>()->interactable = false;
             // The button's own group cuts it off from the panel's group, so the panel being
             // switched off no longer reaches it.
             b.GetSceneObject().AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel covers 300 to 700, so a button at (200, 200) from its corner is centred on
        // (500, 500), where the tap goes.
        engine::SceneObject* panel = Box("Panel", nullptr, {500, 500}, {400, 400}, false);
        auto* button = Box("Button", panel, {200, 200}, {100, 100})->AddComponent<engine::Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        c.setUp(*panel, *button);
        engine.RunFrame();
        Tap({500, 500});
        EXPECT_EQ(clicks, c.clicks);
        // The next panel lies at the same spot, and a leftover button could take its tap. It also
        // ends the listener that refers to this round's `clicks`.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(WidgetTest, TheTargetGraphicIsTintedByState) {
    engine::SceneObject* object = Box("Button", nullptr, {500, 500}, {100, 100});
    auto* button = object->AddComponent<engine::Button>();
    // Without a fade the tint jumps to its new colour, so it can be compared exactly right after
    // the frame.
    button->colors.fadeDuration = 0;
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f);
    button->colors.disabledColor = Color(1, 1, 1, 0.25f);
    auto* image = object->GetComponent<engine::Image>();
    image->color = Color(1, 0, 0);
    engine.RunFrame();
    EXPECT_EQ(image->tint, Color::White());

    MoveTo({500, 500});
    EXPECT_EQ(image->tint, button->colors.highlightedColor);
    Press({500, 500});
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    // The scene's own colour stays; the tint goes on top when drawn.
    EXPECT_EQ(image->color, Color(1, 0, 0));
    // Colour and tint are multiplied by channel: (1, 0, 0) x (0.5, 0.5, 0.5) gives (0.5, 0, 0).
    EXPECT_EQ(image->DrawColor(), Color(0.5f, 0, 0));
    Release({500, 500});
    // The pointer is still over the button after the release, so it goes back to highlighted and
    // not to normal.
    EXPECT_EQ(image->tint, button->colors.highlightedColor);
    button->interactable = false;
    engine.RunFrame();
    // The pointer has not left the button, so disabled has to win over highlighted.
    EXPECT_EQ(image->tint, button->colors.disabledColor);
}

TEST_F(WidgetTest, ATintFadesOverItsDuration) {
    engine::SceneObject* object = Box("Button", nullptr, {500, 500}, {100, 100});
    auto* button = object->AddComponent<engine::Button>();
    button->colors.fadeDuration = 0.5f;
    button->colors.highlightedColor = Color(0, 0, 0);
    engine.RunFrame();
    MoveTo({500, 500});
    auto* image = object->GetComponent<engine::Image>();
    // MoveTo ran a single frame, a small part of the half second, so the tint is still on its way
    // from white to black.
    EXPECT_GT(image->tint.r, 0);
    engine.RunForSeconds(0.5);
    // An exact comparison: the fade has to finish on its target and not merely come near it.
    EXPECT_EQ(image->tint, Color(0, 0, 0));
}

class ToggleTest : public testsupport::UITest {
protected:
    engine::Toggle* MakeToggle(float x, engine::ToggleGroup* group) {
        engine::SceneObject* object = Box("Toggle", nullptr, {x, 300}, {100, 100});
        auto* toggle = object->AddComponent<engine::Toggle>();
        // The point (50, 50) from the corner of a 100 x 100 box is its centre, which is also where
        // the tests tap.
        toggle->graphic = Box("Checkmark", object, {50, 50}, {40, 40})->GetComponent<engine::Image>();
        // Child 0 is the checkmark just made. It lies over the middle of the toggle, so it must
        // let the pointer through to the toggle's own image.
        toggle->GetSceneObject().GetChild(0)->GetComponent<engine::Image>()->raycastTarget = false;
        toggle->SetGroup(group);
        return toggle;
    }
};

TEST_F(ToggleTest, ATapSwitchesAToggleAndItsCheckmark) {
    engine::Toggle* toggle = MakeToggle(300, nullptr);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    engine.RunFrame();
    // The checkmark stays in the scene while the toggle is off; only its tint's alpha hides it.
    EXPECT_EQ(toggle->graphic->tint.a, 0);
    Tap({300, 300});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->graphic->tint.a, 1);
    Tap({300, 300});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, AGroupKeepsAtMostOneOn) {
    for (bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff);
        // An empty box that merely carries the group; the toggles are not its children but are
        // tied to it by SetGroup.
        auto* group = Box("Group", nullptr, {0, 0}, {0, 0}, false)->AddComponent<engine::ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        engine::Toggle* a = MakeToggle(300, group);
        engine::Toggle* b = MakeToggle(600, group);
        engine.RunFrame();

        Tap({300, 300});
        EXPECT_TRUE(a->IsOn());
        Tap({600, 300});
        EXPECT_TRUE(b->IsOn());
        // Nobody touched `a` again: the group switched it off when `b` came on.
        EXPECT_FALSE(a->IsOn());
        EXPECT_EQ(a->graphic->tint.a, 0);
        // Tapping the one that is on switches it off only when the group may be empty.
        Tap({600, 300});
        EXPECT_EQ(b->IsOn(), !allowSwitchOff);
        EXPECT_EQ(group->AnyTogglesOn(), !allowSwitchOff);

        // Both toggles go before the group they refer to, and the second round then starts with an
        // empty canvas.
        for (auto* t : {&a->GetSceneObject(), &b->GetSceneObject(), &group->GetSceneObject()}) engine::DestroyImmediate(t);
        engine.RunFrame();
    }
}

class SliderTest : public testsupport::UITest {
protected:
    // A 200 x 20 slider from x = 400 to 600 (or a 20 x 200 one from y = 400 to 600).
    engine::Slider* MakeSlider(engine::Slider::Direction direction) {
        const bool vertical = direction == engine::Slider::Direction::BottomToTop || direction == engine::Slider::Direction::TopToBottom;
        const Vector2 size = vertical ? Vector2{20, 200} : Vector2{200, 20};
        engine::SceneObject* object = Box("Slider", nullptr, {500, 500}, size);
        auto* slider = object->AddComponent<engine::Slider>();
        engine::SceneObject* fillArea = Box("Fill Area", object, {0, 0}, {0, 0}, false);
        // The area takes on the slider's whole rectangle, so anchors from 0 to 1 inside it span
        // the full track.
        fillArea->GetComponent<engine::RectTransform>()->StretchToParent();
        // The fill has no size of its own; its extent comes from the anchors that the slider sets.
        slider->fillRect = Box("Fill", fillArea, {0, 0}, {0, 0})->GetComponent<engine::RectTransform>();
        engine::SceneObject* handleArea = Box("Handle Area", object, {0, 0}, {0, 0}, false);
        handleArea->GetComponent<engine::RectTransform>()->StretchToParent();
        slider->handleRect = Box("Handle", handleArea, {0, 0}, {20, 20})->GetComponent<engine::RectTransform>();
        slider->direction = direction;
        return slider;
    }
};

TEST_F(SliderTest, APressSetsTheValueWhereItLands) {
    using Direction = engine::Slider::Direction;
    // The track is 200 long and starts at 400. A press at 450 is a quarter along, 2.5 of 10, or
    // 7.5 counted from the right; 580 is nine tenths up, 9, or 1 counted from the top.
    struct Case {
        Direction direction;
        Vector2 at;
        float value;
    };
    const Case cases[] = {
        {Direction::LeftToRight, {450, 500}, 2.5f},
        {Direction::RightToLeft, {450, 500}, 7.5f},
        {Direction::BottomToTop, {500, 580}, 9},
        {Direction::TopToBottom, {500, 580}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        engine::Slider* slider = MakeSlider(c.direction);
        slider->minValue = 0;
        slider->maxValue = 10;
        std::vector<float> changes;
        slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
        engine.RunFrame();
        Tap(c.at);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
        // A tap is a press and a release, but the value changes only once and is reported once.
        EXPECT_EQ(changes.size(), 1u);
        engine.RunFrame();
        // The handle sits on the value, and the fill reaches it from the start.
        const auto handle = slider->handleRect->GetWorldRect().Center();
        // The handle's centre is where the press was on both axes, since every press is made on
        // the middle line of the track.
        EXPECT_NEAR(handle.x, c.at.x, 0.01f);
        EXPECT_NEAR(handle.y, c.at.y, 0.01f);
        engine::DestroyImmediate(&slider->GetSceneObject());
    }
}

TEST_F(SliderTest, DraggingFollowsThePointerAndWholeNumbersRound) {
    engine::Slider* slider = MakeSlider(engine::Slider::Direction::LeftToRight);
    slider->maxValue = 4;
    slider->wholeNumbers = true;
    engine.RunFrame();
    Press({410, 500});
    // 10 of 200 units on a range of 4 is 0.2 and rounds to 0; 70 units are 1.4 and round to 1.
    EXPECT_EQ(slider->GetValue(), 0);
    MoveTo({470, 500});
    EXPECT_EQ(slider->GetValue(), 1);
    // The pointer is 100 units past the end of the track; the drag goes on and the value stays at
    // the maximum.
    MoveTo({700, 500});
    EXPECT_EQ(slider->GetValue(), 4);
    Release({700, 500});
    engine.RunFrame();
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1);
}

TEST_F(SliderTest, SettingClampsAndNotifiesOnlyWhenAsked) {
    engine::Slider* slider = MakeSlider(engine::Slider::Direction::LeftToRight);
    int changes = 0;
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    // The range is left as it is by default, where the upper end is 1, so 5 is cut to 1.
    slider->SetValue(5);
    EXPECT_EQ(slider->GetValue(), 1);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider->GetValue(), 0.25f);
    // No frame has run since the value was set, so the fill is moved by the setter itself, also
    // when listeners are not told.
    EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_EQ(changes, 1);
}

}  // namespace
