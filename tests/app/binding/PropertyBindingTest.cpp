/*
 * Tests the binding that watches two members frame by frame and copies what changed. On binding it
 * copies source to target once; after that a frame carries a changed source over, and in two-way
 * mode a changed target back. Change is judged by ObservableProperty, which remembers the last
 * value and a flag. Most tests write a member directly, run a frame and read the other side, or
 * count log lines for bindings that fail.
 */
#include "app/binding/PropertyBinding.hpp"

#include <gtest/gtest.h>

#include "app/binding/BindingTestSupport.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {
namespace {

using engine::SceneObject;
using testing_support::Gauge;

class PropertyBindingTest : public testing_support::BindingTest {
protected:
    // As scene data does it: the object is built switched off, so the binding meets its
    // configuration when the object comes alive.
    PropertyBinding* Configure(engine::Component* source, const char* sourceMember, engine::Component* target,
                               const char* targetMember, const std::string& format = {}, bool twoWay = false) {
        SceneObject* host = SceneObject::Create("Binding");
        host->SetActive(false);
        auto* binding = host->AddComponent<PropertyBinding>();
        binding->DataSource = {source, sourceMember};
        binding->DataTarget = {target, targetMember};
        binding->FormatString = format;
        binding->TwoWay = twoWay;
        host->SetActive(true);
        return binding;
    }
    Gauge* NewGauge(const char* name) { return SceneObject::Create(name)->AddComponent<Gauge>(); }
};

TEST_F(PropertyBindingTest, ANumberShownInATextTakesTheFormatStringsTwoDecimals) {
    Gauge* gauge = NewGauge("Gauge");
    gauge->level = 0.5f;
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    PropertyBinding* binding = Configure(gauge, "level", text, "text", "Level {0:F2}");
    EXPECT_TRUE(binding->IsBound());
    EXPECT_EQ(text->GetText(), "Level 0.50") << "copied once at bind time";
    // A plain write with no event; the next frame finds it. Two decimals round 2.126 to 2.13.
    gauge->level = 2.126f;
    engine.RunFrame();
    EXPECT_EQ(text->GetText(), "Level 2.13");
}

TEST_F(PropertyBindingTest, AMalformedFormatSwitchesTheBindingOffAndShowsThePlainValue) {
    Gauge* gauge = NewGauge("Gauge");
    gauge->level = 1.5f;
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    // The closing brace is missing. The copy at bind time falls back to the plain value 1.5, logs
    // once and disables the binding, so the later 3 is never copied.
    PropertyBinding* binding = Configure(gauge, "level", text, "text", "Level {0:F2");
    EXPECT_EQ(text->GetText(), "1.5");
    EXPECT_FALSE(binding->IsEnabled());
    EXPECT_FALSE(binding->IsBound());
    EXPECT_EQ(CountLogContaining("Bind Gauge.level -> Text.text: the format \"Level {0:F2\" fails"), 1);
    gauge->level = 3;
    engine.RunFrames(2);
    EXPECT_EQ(text->GetText(), "1.5");
}

TEST_F(PropertyBindingTest, AnEqualValueIsNoChangeButADifferentOrNewlyPresentOneIs) {
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    text->SetText("cat");
    ObservableProperty property(*text, *text->GetBindableType().Find("text"));
    // Builds the same text anew, so the comparison must go by content and not by where the string
    // is stored.
    text->SetText(std::string("c") + "at");
    EXPECT_FALSE(property.HasChanged());
    text->SetText("dog");
    EXPECT_TRUE(property.HasChanged());
    // The value is back to the one first remembered, yet the flag raised by "dog" still stands.
    // Change is remembered, not worked out from the first and last values.
    text->SetText("cat");
    EXPECT_TRUE(property.HasChanged()) << "the flag stays until cleared";
    property.ClearChangedFlag();
    EXPECT_FALSE(property.HasChanged());

    Gauge* gauge = NewGauge("Gauge");
    ObservableProperty nickname(*gauge, *gauge->GetBindableType().Find("nickname"));
    EXPECT_FALSE(nickname.HasChanged());
    gauge->nickname = "Wobbly";
    EXPECT_TRUE(nickname.HasChanged()) << "from absent to present";
    // An empty MemberValue clears the optional. SetValue also lowers the flag that was up, so a
    // write made through the property is not taken for a change afterwards.
    nickname.SetValue(engine::MemberValue{});
    EXPECT_FALSE(gauge->nickname.has_value()) << "absent is written as absent";
    EXPECT_FALSE(nickname.HasChanged());
}

TEST_F(PropertyBindingTest, WhenBothSidesChangedInOneFrameTheSourceWins) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    Configure(source, "level", target, "level", {}, true);
    source->level = 3;
    // Both sides now differ from the 0 seen at bind time. The source's 3 goes over and the
    // target's 8 is lost, not sent back.
    target->level = 8;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(target->level, 3);
    EXPECT_FLOAT_EQ(source->level, 3);
    target->level = 5;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(source->level, 5) << "two-way: the target's own change goes back";
}

TEST_F(PropertyBindingTest, TwoWayPartnersSettleInsteadOfBouncing) {
    auto* first = SceneObject::Create("First")->AddComponent<engine::Toggle>();
    auto* second = SceneObject::Create("Second")->AddComponent<engine::Toggle>();
    auto* slider = SceneObject::Create("Slider")->AddComponent<engine::Slider>();
    slider->maxValue = 1;
    // Chains three members, first to second to slider, with `true` and 1 standing for each other
    // in the second link.
    Configure(first, "isOn", second, "isOn", {}, true);
    // A switch and a number: each side holds the other's value in its own type.
    Configure(second, "isOn", slider, "value", {}, true);
    int changes = 0;
    // The listeners come after the bindings, so copies made at bind time are not counted. One
    // change of `first` gives one event per member, 3 in all; a bounce within the 30 frames would
    // give more.
    for (engine::Toggle* toggle : {first, second}) toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    slider->onValueChanged.AddListener([&](float) { ++changes; });

    first->SetIsOn(true);
    engine.RunFrames(30);
    EXPECT_TRUE(second->IsOn());
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(changes, 3) << "each member changed once";

    // Starts at the far end, so the change must run backwards through both links; three more
    // events make 6.
    slider->SetValue(0);
    engine.RunFrames(30);
    EXPECT_FALSE(first->IsOn());
    EXPECT_FALSE(second->IsOn());
    EXPECT_EQ(changes, 6);
}

TEST_F(PropertyBindingTest, AReadOnlyPropertyIsReadButNeverWritten) {
    Gauge* gauge = NewGauge("Gauge");
    gauge->level = 2;
    Gauge* other = NewGauge("Other");
    Configure(gauge, "Reading", other, "level");
    EXPECT_FLOAT_EQ(other->level, 4);
    // A read-only target still binds, but the 9 is dropped. `level` stays 2 because nothing works
    // back from 9 to a value for it.
    PropertyBinding* back = Configure(other, "level", gauge, "Reading", {}, true);
    EXPECT_TRUE(back->IsBound());
    other->level = 9;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(gauge->level, 2);
    EXPECT_FLOAT_EQ(gauge->Reading(), 4);
}

TEST_F(PropertyBindingTest, ABadMemberIsOneLogLineAtBindTimeAndTheOtherBindingsGoOn) {
    Gauge* gauge = NewGauge("Gauge");
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    // A misspelt name makes the configuration invalid, which is logged only on an explicit Bind.
    // The method Poke passes that check and fails during binding, so its line appears without one.
    PropertyBinding* missing = Configure(gauge, "levle", text, "text");
    PropertyBinding* method = Configure(gauge, "Poke", text, "text");
    PropertyBinding* good = Configure(gauge, "level", text, "text");
    EXPECT_FALSE(missing->IsBound());
    EXPECT_EQ(CountLog("Invalid data binding configuration - Source:Gauge.levle, Target:Text.text"), 0)
        << "an invalid configuration does not bind by itself";
    missing->Bind();
    EXPECT_EQ(CountLog("Invalid data binding configuration - Source:Gauge.levle, Target:Text.text"), 1);
    EXPECT_FALSE(method->IsBound());
    EXPECT_EQ(CountLog("Bind Gauge.Poke -> Text.text: Member Poke is not an observable field or property"), 1);
    EXPECT_TRUE(good->IsBound());
    gauge->level = 7;
    engine.RunFrame();
    EXPECT_EQ(text->GetText(), "7");
}

TEST_F(PropertyBindingTest, AValueThatCannotBecomeTheMembersTypeIsLoggedOnce) {
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    Gauge* gauge = NewGauge("Gauge");
    // The text "3" converts to a Float, "three" does not. The target keeps 3, and the failure is
    // logged once although five frames run.
    text->SetText("3");
    Configure(text, "text", gauge, "level");
    EXPECT_FLOAT_EQ(gauge->level, 3);
    text->SetText("three");
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(gauge->level, 3);
    EXPECT_EQ(CountLog("Bind Text.text -> Gauge.level: cannot convert String \"three\" to Float"), 1);
}

TEST_F(PropertyBindingTest, SwitchedOffItLetGoesAndSwitchedOnItBindsAgain) {
    Gauge* source = NewGauge("Source");
    Gauge* target = NewGauge("Target");
    PropertyBinding* binding = Configure(source, "level", target, "level");
    binding->SetEnabled(false);
    EXPECT_FALSE(binding->IsBound());
    source->level = 4;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(target->level, 0);
    // Binding again copies at once: the 4 written while it was off arrives without a frame.
    binding->SetEnabled(true);
    EXPECT_TRUE(binding->IsBound());
    EXPECT_FLOAT_EQ(target->level, 4);
}

TEST_F(PropertyBindingTest, MembersDescribeThemselvesAndTheirFailures) {
    Gauge* gauge = NewGauge("Gauge");
    auto* text = SceneObject::Create("Label")->AddComponent<engine::Text>();
    EXPECT_EQ((ComponentMemberInfo{gauge, "level"}.ToString()), "Gauge.level");
    EXPECT_EQ((ComponentMemberInfo{nullptr, ""}.ToString()), "[Missing ComponentType].[Missing MemberName]");
    EXPECT_EQ((ComponentMemberInfo{gauge, "levelChanged"}.GetMemberType()), "Event<Float>");
    EXPECT_EQ((ComponentMemberInfo{gauge, "Poke"}.GetMemberType()), "Void");
    EXPECT_EQ((ComponentMemberInfo{gauge, "Secret"}.GetMethod()->Name), "Secret") << "methods need not be public";
    // Secret is declared as not public: the lookup finds it, but it is no valid end of a binding.
    EXPECT_FALSE((ComponentMemberInfo{gauge, "Secret"}.IsValid()));
    try {
        ComponentMemberInfo{gauge, "nothing"}.GetMemberType();
        ADD_FAILURE() << "no error";
    } catch (const MissingMemberError& error) {
        EXPECT_STREQ(error.what(), "Member not found: Gauge.nothing");
    }
    // onPoke exists, but as a callable field, so asking for it as a property is a cast error and
    // not a missing member.
    EXPECT_THROW((ComponentMemberInfo{gauge, "onPoke"}.GetProperty()), InvalidCastError);

    PropertyBinding* binding = Configure(gauge, "level", text, "text");
    EXPECT_EQ(binding->ToString(), "Bind Gauge.level -> Text.text");
    // Float and String differ, so these two sides cannot be synchronized; the two String members
    // below can.
    EXPECT_FALSE(binding->CanSynchronize());
    EXPECT_TRUE(Configure(gauge, "label", text, "text")->CanSynchronize());
}

TEST_F(PropertyBindingTest, TheFactoriesNameTheFirstMissingArgument) {
    Gauge* gauge = NewGauge("Gauge");
    SceneObject* host = SceneObject::Create("Host");
    struct Case {
        SceneObject* host;
        engine::Component* source;
        const char* sourceMember;
        engine::Component* target;
        const char* targetMember;
        const char* name;
    };
    // The first row lacks everything and expects "hostObject", so the host is checked before the
    // rest. Each other row lacks one argument.
    const Case cases[] = {
        {nullptr, nullptr, "", nullptr, "", "hostObject"},
        {host, nullptr, "level", gauge, "level", "sourceComponent"},
        {host, gauge, "level", nullptr, "level", "targetComponent"},
        {host, gauge, "", gauge, "level", "sourceProperty"},
        {host, gauge, "level", gauge, "", "targetProperty"},
    };
    for (const Case& c : cases) {
        try {
            PropertyBinding::Bind(c.host, c.source, c.sourceMember, c.target, c.targetMember);
            ADD_FAILURE() << c.name;
        } catch (const ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName, c.name);
        }
    }
    Gauge* other = NewGauge("Other");
    gauge->level = 6;
    // Without a host argument the binding is added to the source's object.
    PropertyBinding* made = PropertyBinding::Bind(gauge, "level", other, "level");
    EXPECT_EQ(&made->GetSceneObject(), &gauge->GetSceneObject());
    EXPECT_TRUE(made->IsBound());
    EXPECT_FLOAT_EQ(other->level, 6);
}

}  // namespace
}  // namespace wobblo
