#pragma once

#include <cstdint>

#include "app/binding/ComponentMemberInfo.hpp"
#include "engine/core/Component.hpp"

namespace wobblo {

// Attaches a method of one component to an event of another, or to a callable field (where it is
// put before the handlers already there). The method takes no argument, or the event's.
class EventBinding : public engine::Component {
public:
    // The event or callable field on the source component.
    ComponentMemberInfo DataSource;
    // The method on the target component.
    ComponentMemberInfo DataTarget;
    bool AutoBind = true;
    bool AutoUnbind = true;

    bool IsBound() const { return isBound; }
    void Bind();
    void Unbind();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AutoBindIfReady();
    // Attaches a callable that runs `handler` on the target to `member`; false after one log
    // line (and with this binding switched off) when the two do not fit together.
    bool Attach(const engine::MemberInfo& member, const engine::MemberInfo& handler);

    bool isBound = false;
    bool triedAtCreation = false;
    engine::Ref<engine::Component> sourceComponent;
    engine::Ref<engine::Component> targetComponent;
    const engine::MemberInfo* eventInfo = nullptr;
    const engine::MemberInfo* eventField = nullptr;
    std::uint64_t eventDelegate = 0;
};

}  // namespace wobblo
