/*
 * Checks that widgets can be reached through member names alone, as data binding needs.
 * GetBindableType gives a description of the widget's type, and Find looks a member up in it by
 * name and returns null if there is none. Such a member is not tied to one widget, so the
 * component is passed along with each get, set, add or remove.
 */
#include "engine/core/Bindable.hpp"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

class BindableTest : public testsupport::EngineTest {};

TEST_F(BindableTest, TheToolkitsWidgetsOfferTheirMembersByName) {
    SceneObject* object = SceneObject::Create("Widgets");
    struct Case {
        Component* component;
        const char* member;
        MemberKind kind;
        const char* type;
    };
    // The order of the rows matters: initialisers in braces run from first to last, and the row
    // that adds a component must come before those that fetch it with GetComponent.
    const Case cases[] = {
        {object->AddComponent<Text>(), "text", MemberKind::Property, "String"},
        {object->GetComponent<Text>(), "color", MemberKind::Field, "Color"},
        {object->AddComponent<Slider>(), "value", MemberKind::Property, "Float"},
        {object->GetComponent<Slider>(), "onValueChanged", MemberKind::Event, "Event<Float>"},
        {object->GetComponent<Slider>(), "interactable", MemberKind::Field, "Boolean"},
        {object->AddComponent<Toggle>(), "isOn", MemberKind::Property, "Boolean"},
        {object->GetComponent<Toggle>(), "onValueChanged", MemberKind::Event, "Event<Boolean>"},
        {object->AddComponent<Button>(), "onClick", MemberKind::Event, "Event<>"},
        {SceneObject::Create("Picture")->AddComponent<Image>(), "color", MemberKind::Field, "Color"},
    };
    for (const Case& c : cases) {
        const MemberInfo* member = c.component->GetBindableType().Find(c.member);
        ASSERT_NE(member, nullptr) << ComponentTypeName(*c.component) << "." << c.member;
        EXPECT_EQ(member->Kind, c.kind) << c.member;
        EXPECT_EQ(member->TypeName(), c.type) << c.member;
    }
    // The object also has a slider with a "value", so this shows that the lookup stays within the
    // text's own type.
    EXPECT_EQ(object->GetComponent<Text>()->GetBindableType().Find("value"), nullptr);
    EXPECT_EQ(ComponentTypeName(*object->GetComponent<Slider>()), "Slider");
}

TEST_F(BindableTest, MembersReadWriteAndListenThroughTheirDeclarations) {
    auto* slider = SceneObject::Create("Slider")->AddComponent<Slider>();
    // The upper limit is raised first so that 4 and 7 lie within the slider's range and are not
    // clamped.
    slider->maxValue = 10;
    const MemberInfo* value = slider->GetBindableType().Find("value");
    // Numbers pass through a member as double although the slider holds a float. Whole numbers
    // such as 4 survive both conversions exactly, which allows the equality check below.
    value->Set(*slider, 4.0);
    EXPECT_FLOAT_EQ(slider->GetValue(), 4.0f);
    EXPECT_EQ(value->Get(*slider), MemberValue(4.0));

    std::vector<MemberValue> heard;
    const MemberInfo* changed = slider->GetBindableType().Find("onValueChanged");
    // The id is the only handle for removing the listener. It captures a local by reference, so it
    // must not be called after the test ends.
    const std::uint64_t id = changed->Add(*slider, [&](const std::vector<MemberValue>& args) { heard = args; });
    slider->SetValue(7);
    EXPECT_EQ(heard, std::vector<MemberValue>{7.0});
    changed->Remove(*slider, id);
    slider->SetValue(2);
    // The slider has moved to 2, but the last value heard is still 7, so the removed listener was
    // not called.
    EXPECT_EQ(heard, std::vector<MemberValue>{7.0});
}

}  // namespace
}  // namespace engine
