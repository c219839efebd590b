#pragma once

#include <string>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/math/Vector.hpp"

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
    // Where the notice sits: usually near the bottom; while a dialog is up, along the top edge and
    // narrower than the dialog by `dialogCornerRoom` on each side, so it never covers the dialog's
    // buttons (along its bottom, and the close button in its corner).
    struct Placement {
        engine::Vector2 anchor{0.5f, 0};
        engine::Vector2 position{};
        engine::Vector2 size{};
    };
    engine::Ref<engine::RectTransform> pill;
    Placement usual;
    Placement whileDialog;
    float dialogCornerRoom = 160;

    engine::Text* GetToastText() const { return _ToastText.Get(); }
    // Shows `text` for `time` seconds; 0 or less keeps it until KillToast or the next toast.
    void TriggerToast(const std::string& text, float time);
    void KillToast();

protected:
    void OnCreate() override;
    void Update() override;
    void OnApplicationQuit() override { Shared()._instance.Reset(); }

private:
    void SetToastText(const std::string& text);
    void PlaceClearOfDialog();

    static OverlayRegistry<UIToastNotification>& Shared() { return OverlayRegistry<UIToastNotification>::Get(); }
};

}  // namespace wobblo
