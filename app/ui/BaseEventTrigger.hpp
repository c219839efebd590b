/*
 * Passes four lifecycle callbacks on to public events without arguments. A derived class that
 * overrides one of them must call the version here, or that event stays silent.
 */
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace wobblo {

// Offers its lifecycle to scene data as events.
class BaseEventTrigger : public engine::Component {
public:
    engine::Event<> eStart;
    engine::Event<> eEnable;
    engine::Event<> eDisable;
    engine::Event<> eDestroy;

protected:
    void Start() override { eStart.Invoke(); }
    void OnEnable() override { eEnable.Invoke(); }
    void OnDisable() override { eDisable.Invoke(); }
    void OnDestroy() override { eDestroy.Invoke(); }
};

}  // namespace wobblo
