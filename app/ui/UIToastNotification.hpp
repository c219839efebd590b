#pragma once

#include <string>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"

namespace wobblo {

// A one-line notice that disappears by itself after a number of seconds.
class UIToastNotification : public UIPanel {
public:
    static UIToastNotification* Instance();
    static void SetInstance(UIToastNotification* toast) { Shared()._instance = toast; }
    static engine::SceneObject& Container();
    static void SetContainer(engine::SceneObject* holder) { Shared()._container = holder; }

    engine::Ref<engine::Text> _ToastText;
    int CriticalLayerSortingOrder = 1005;

    engine::Text* GetToastText() const { return _ToastText.Get(); }
    // Shows `text` for `time` seconds; 0 or less keeps it until KillToast or the next toast.
    void TriggerToast(const std::string& text, float time);
    void KillToast();

protected:
    void OnCreate() override;
    void OnApplicationQuit() override { Shared()._instance.Reset(); }

private:
    void SetToastText(const std::string& text);

    static OverlayRegistry<UIToastNotification>& Shared() { return OverlayRegistry<UIToastNotification>::Get(); }
};

}  // namespace wobblo
