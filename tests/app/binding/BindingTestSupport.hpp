/*
 * Supplies the component that the binding tests bind to and a fixture that searches the log. Gauge
 * publishes its members by name in a static table, and a binding looks up a member such as "level"
 * there instead of naming it in C++. Poke, Take and Secret record their calls in `calls`, so a
 * test can see what ran and in which order.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bindable.hpp"
#include "engine/core/Component.hpp"
#include "support/EngineFixture.hpp"

namespace wobblo::testing_support {

// A component with one member of every kind the bindings use.
class Gauge : public engine::Component {
public:
    float level = 0;
    std::string label;
    std::optional<std::string> nickname;
    bool on = false;
    engine::Color tint;
    engine::Callback<> onPoke;
    engine::Event<float> levelChanged;
    std::vector<std::string> calls;

    float Reading() const { return level * 2; }
    // Raises levelChanged even for an equal value. Writing `level` directly raises nothing, and
    // the tests use that difference to tell polling from events.
    void SetLevel(float value) {
        level = value;
        levelChanged.Invoke(value);
    }
    void Poke() { calls.push_back("Poke"); }
    // The cast drops the fraction: 6.9 is recorded as "Take 6".
    void Take(float value) { calls.push_back("Take " + std::to_string(static_cast<int>(value))); }

    // Built once, on the first call, on top of the members of Component. Reading has no setter and
    // so is read-only, and the `false` on Secret marks it as not public: it can be found but is
    // not a valid binding member.
    static const engine::BindableType& BindableMembers() {
        static const engine::BindableType type = engine::DeclareMembers<Gauge>("Gauge", Component::BindableMembers())
                                                     .Field("level", &Gauge::level)
                                                     .Field("label", &Gauge::label)
                                                     .Field("nickname", &Gauge::nickname)
                                                     .Field("on", &Gauge::on)
                                                     .Field("tint", &Gauge::tint)
                                                     .Constant("scale", 10)
                                                     .Property("Reading", &Gauge::Reading)
                                                     .CallableField("onPoke", &Gauge::onPoke)
                                                     .Event("levelChanged", &Gauge::levelChanged)
                                                     .Method("Poke", &Gauge::Poke)
                                                     .Method("Take", &Gauge::Take)
                                                     .Method("Secret", &Gauge::Secret, false);
        return type;
    }
    const engine::BindableType& GetBindableType() const override { return BindableMembers(); }

private:
    void Secret() { calls.push_back("Secret"); }
};

class BindingTest : public testsupport::EngineTest {
protected:
    int CountLogContaining(std::string_view part) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace wobblo::testing_support
