#pragma once

#include <functional>
#include <list>

#include "app/ui/UIType.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

class UIPanel;

// One entry of the view stack; entries are equal when they hold the same panel.
struct ViewInformation {
    UIType mType = UIType::NormalView;
    engine::Ref<UIPanel> mPanel;
    bool operator==(const ViewInformation& other) const { return mPanel == other.mPanel; }
};

// The navigation of one canvas hierarchy: panels stacked as overlays, full views or the base view,
// and "back".
class UIViewController : public engine::Component {
public:
    std::list<ViewInformation> mPanelStack;
    // After stack changes: true when the stack has come down to its base.
    engine::Event<bool> OnLandedOnLastPanel;

    void Activate(UIPanel* panel, UIType type, const std::function<void()>& callBack = {});
    void Back();
    void ShowBaseView();
    void Flush();

private:
    void HideTop();
};

}  // namespace wobblo
