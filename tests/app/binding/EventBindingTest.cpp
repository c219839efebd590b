/*
 * Tests the two bindings that act on events. EventBinding attaches a method of the target to an
 * event or callable field of the source; EventDrivenPropertyBinding copies a member when such an
 * event fires, and may copy back on an event of the target. Each Configure builds the binding on a
 * switched-off host, fills in its fields and then switches the host on, which is when it binds.
 * Failures are read from the log and from IsBound.
 */
#include "app/binding/EventBinding.hpp"

#include <gtest/gtest.h>

#include "app/binding/BindingTestSupport.hpp"
#include "app/binding/EventDrivenPropertyBinding.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {
namespace {

using engine::SceneObject;
using testing_support::Gauge;

class EventBindingTest : public testing_support::BindingTest {
protected:
    EventBinding* Configure(engine::Component* source, const char* event, engine::Component* target, const char* method) {
        SceneObject* host = SceneObject::Create("Binding");
        host->SetActive(false);
        auto* binding = host->AddComponent<EventBinding>();
        binding->DataSource = {source, event};
        binding->DataTarget = {target, method};
        host->SetActive(true);
        return binding;
    }
    Gauge* NewGauge(const char* name) { return SceneObject::Create(name)->AddComponent<Gauge>(); }
};

TEST_F(EventBindingTest, AClickRunsTheMethodUntilUnbound) {
    auto* button = SceneObject::Create("Button")->AddComponent<engine::Button>();
    Gauge* gauge = NewGauge("Gauge");
    EventBinding* binding = Configure(button, "onClick", gauge, "Poke");
    ASSERT_TRUE(binding->IsBound());
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(gauge->calls, (std::vector<std::string>{"Poke", "Poke"}));
    // Unbinding takes the listener off the button, so the third click leaves the two recorded
    // calls as they are.
    binding->Unbind();
    button->onClick.Invoke();
    EXPECT_EQ(gauge->calls.size(), 2u);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST_F(EventBindingTest, TheEventsArgumentReachesAMethodThatTakesOne) {
    auto* slider = SceneObject::Create("Slider")->AddComponent<engine::Slider>();
    // Widens the range first so that 6 is a value the slider can hold.
    slider->maxValue = 10;
    Gauge* gauge = NewGauge("Gauge");
    Configure(slider, "onValueChanged", gauge, "Take");
    slider->SetValue(6);
    EXPECT_EQ(gauge->calls, std::vector<std::string>{"Take 6"});
}

TEST_F(EventBindingTest, AHandlerInACallableFieldGoesBeforeThoseAlreadyThere) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    // This handler is attached before the binding, yet runs after it: the binding puts its own at
    // the front. Unbinding removes that one alone, so the count ends at 1.
    source->onPoke.Append([target] { target->calls.push_back("earlier"); });
    EventBinding* binding = Configure(source, "onPoke", target, "Poke");
    ASSERT_TRUE(binding->IsBound());
    source->onPoke.Invoke();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Poke", "earlier"}));
    binding->Unbind();
    EXPECT_EQ(source->onPoke.Count(), 1u);
}

TEST_F(EventBindingTest, WhatCannotBeBoundIsOneLogLineAndNothingAttached) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    // `level` is a field and cannot serve as a handler, so a valid event on the source is not
    // enough.
    EventBinding* noHandler = Configure(source, "levelChanged", target, "level");
    EXPECT_FALSE(noHandler->IsBound());
    EXPECT_EQ(CountLog("Event handler not found: Gauge.level"), 1);

    auto* button = SceneObject::Create("Button")->AddComponent<engine::Button>();
    // onClick carries no argument and Take needs one, so no handler can be made. The binding then
    // also switches itself off.
    EventBinding* misfit = Configure(button, "onClick", target, "Take");
    EXPECT_FALSE(misfit->IsBound());
    EXPECT_FALSE(misfit->IsEnabled());
    EXPECT_EQ(CountLog("Event binding failed - Failed to create event handler for Button.onClick (Gauge.Take) - "
                       "Event<> cannot call a method taking 1 arguments"),
              1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);

    // An unknown event name makes the configuration invalid. Nothing is logged when the host comes
    // alive; the one line expected comes from the explicit Bind.
    EventBinding* invalid = Configure(source, "nothing", target, "Poke");
    invalid->Bind();
    EXPECT_EQ(CountLog("Invalid event binding configuration - Source:Gauge.nothing, Target:Gauge.Poke"), 1);
}

// Takes NewGauge from the base fixture; its own Configure hides the one there, which would build
// an EventBinding.
class EventDrivenPropertyBindingTest : public EventBindingTest {
protected:
    EventDrivenPropertyBinding* Configure(engine::Component* source, const char* member, const char* event,
                                          engine::Component* target, const char* targetMember,
                                          const char* targetEvent = "", const char* format = "") {
        SceneObject* host = SceneObject::Create("Binding");
        host->SetActive(false);
        auto* binding = host->AddComponent<EventDrivenPropertyBinding>();
        binding->DataSource = {source, member};
        binding->DataTarget = {target, targetMember};
        binding->SourceEventName = event;
        binding->TargetEventName = targetEvent;
        binding->FormatString = format;
        host->SetActive(true);
        return binding;
    }
};

TEST_F(EventDrivenPropertyBindingTest, CopiesOnlyWhenTheSourcesEventFires) {
    Gauge* gauge = NewGauge("Gauge");
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    EventDrivenPropertyBinding* binding = Configure(gauge, "level", "levelChanged", text, "text", "", "{0:F1} m");
    EXPECT_TRUE(binding->IsBound());
    EXPECT_EQ(text->GetText(), "0.0 m");
    // Writing the field raises no event, so three frames pass without a copy. SetLevel(5) raises
    // it, and the format turns 5 into "5.0 m".
    gauge->level = 4;
    engine.RunFrames(3);
    EXPECT_EQ(text->GetText(), "0.0 m") << "no polling";
    gauge->SetLevel(5);
    EXPECT_EQ(text->GetText(), "5.0 m");
    binding->Unbind();
    gauge->SetLevel(6);
    EXPECT_EQ(text->GetText(), "5.0 m");
    EXPECT_EQ(gauge->levelChanged.ListenerCount(), 0u);
}

TEST_F(EventDrivenPropertyBindingTest, TheTargetsEventCopiesBackUnformatted) {
    auto* slider = SceneObject::Create("Slider")->AddComponent<engine::Slider>();
    slider->maxValue = 10;
    Gauge* gauge = NewGauge("Gauge");
    Configure(gauge, "level", "levelChanged", slider, "value", "onValueChanged");
    // The 7 travels from the slider's event into `level` itself, past SetLevel, so levelChanged
    // stays silent and starts no second copy.
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(gauge->level, 7);
    gauge->SetLevel(2);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2);
}

TEST_F(EventDrivenPropertyBindingTest, WithoutASourceEventItCopiesOnceAndIsNotBound) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    source->level = 3;
    // Blanks count as no event name. The value 3 is copied at bind time, then nothing listens to
    // the source, so 8 does not arrive.
    EventDrivenPropertyBinding* binding = Configure(source, "level", "  ", target, "level");
    EXPECT_FALSE(binding->IsBound());
    EXPECT_FLOAT_EQ(target->level, 3);
    source->SetLevel(8);
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(target->level, 3);

    // Its target's event still copies back, once however often it is switched on again.
    EventDrivenPropertyBinding* back = Configure(source, "level", "", target, "level", "levelChanged");
    // A listener left behind by switching off would make the count below 2. IsBound stays false
    // all the same, as it speaks for the source event alone.
    back->SetEnabled(false);
    back->SetEnabled(true);
    engine.RunFrame();
    EXPECT_FALSE(back->IsBound());
    EXPECT_EQ(target->levelChanged.ListenerCount(), 1u);
    target->SetLevel(4);
    EXPECT_FLOAT_EQ(source->level, 4);
}

TEST_F(EventDrivenPropertyBindingTest, TheFactoryNeedsASourceEvent) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    // A configured binding may lack a source event, but the factory refuses an empty one.
    EXPECT_THROW(EventDrivenPropertyBinding::Bind(source, "level", "", target, "level", ""), ArgumentNullError);
    source->level = 1;
    auto* binding = EventDrivenPropertyBinding::Bind(source, "level", "levelChanged", target, "level", "");
    EXPECT_TRUE(binding->IsBound());
    source->SetLevel(9);
    EXPECT_FLOAT_EQ(target->level, 9);
}

}  // namespace
}  // namespace wobblo
