#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

class UIViewController;

// The device's back key for one screen: one step back on the view stack while there is somewhere
// to go, else the question whether to quit; with any dialog open, quits at once.
class BackPressController : public engine::Component {
public:
    UIViewController* ViewController();
    void OnPressBack();
    void OnExit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<UIViewController> viewController;
};

}  // namespace wobblo
