#pragma once

#include "engine/core/Component.hpp"

namespace wobblo {

// The start-up of the splash scene: fixes the frame rate and single touch, starts the
// configuration fetch when the splash intro ends, relays its progress to the splash loader, and
// moves on to the main menu once the content is ready.
class TheAllMotherOfInit : public engine::Component {
public:
    // Bound to the end of the splash intro in the scene data.
    void Initialize();
    void UpdateProgress(float obj);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnConfigLoaded();
    engine::Task loadMainMenu();
};

}  // namespace wobblo
