#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace wobblo {

class UIPanel;
class UIViewController;

// The device's back key for one screen: one step back on the view stack while there is somewhere
// to go, else the question whether to quit; with any dialog open, quits at once.
class BackPressController : public engine::Component {
public:
    UIViewController* ViewController();
    void OnPressBack();
    void OnExit();

    // Full-screen overlays that live outside every screen (the parental gate, the feedback form)
    // take the back key first while they are open, so back leaves them and not the app.
    static void AddOverlay(UIPanel* overlay);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<UIViewController> viewController;
    static std::vector<engine::Ref<UIPanel>>& Overlays();
};

}  // namespace wobblo
