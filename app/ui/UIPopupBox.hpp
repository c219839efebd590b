#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/EDialogBoxSizes.hpp"
#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace wobblo {

// The single modal message box: a text with OK, a text with Yes and No, or a picture with a close
// button. Its handlers run once, after the fade-out has finished.
class UIPopupBox : public UIPanel {
public:
    using Callback = std::function<void()>;

    static UIPopupBox* Instance();
    // The dialog while it is on screen (fading in or out included), without making one.
    static UIPopupBox* Shown();
    static void SetInstance(UIPopupBox* box) { Shared()._instance = box; }
    static engine::SceneObject& Container();
    static void SetContainer(engine::SceneObject* holder) { Shared()._container = holder; }

    // Each SetData call sets the handlers of its own form and empties the rest. An empty one is
    // allowed: its button then just closes the box.
    Callback OnClickYes;
    Callback OnClickNo;
    Callback OnClickOk;
    Callback OnClickClose;
    // Buttons, picture and text may be left unassigned; the code tests each before using it.
    engine::Ref<engine::SceneObject> OKButton;
    engine::Ref<engine::SceneObject> YesButton;
    engine::Ref<engine::SceneObject> NoButton;
    engine::Ref<engine::SceneObject> CloseButton;
    engine::Ref<engine::Image> ImageAnnouncement;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::RectTransform> ContainerPanel;
    // One above the activity loader's 1000, so a message stays readable over it, and below the
    // scene loader's 2000, which covers both.
    int CriticalLayerSortingOrder = 1001;

    void SetDataOk(const std::string& displayText, Callback OkImplementation, EDialogBoxSizes DSize, bool reset);
    void SetDataYesNo(const std::string& displayText, Callback yesImplementation, Callback noImplementation,
                      EDialogBoxSizes DSize, bool reset);
    void SetDataImageAnnouncement(std::shared_ptr<engine::Sprite> toDisplay, Callback closeImplementation,
                                  EDialogBoxSizes DSize);
    void SetImageProperties(std::shared_ptr<engine::Sprite> imageSprite, std::optional<engine::Color> newColor);
    void SetTextProperties(engine::TextAnchor alignment, bool bold, bool italic, std::optional<engine::Color> newColor);
    void ResetFormat();
    void OnOk();
    void OnYes();
    void OnNo();
    void OnClose();
    void AdjustDialogSize(EDialogBoxSizes DSize);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowButtons(bool ok, bool yesNo, bool close);
    // Shared by the four button methods; takes the handler to run after the fade-out.
    void CloseThen(Callback& handler);

    static OverlayRegistry<UIPopupBox>& Shared() { return OverlayRegistry<UIPopupBox>::Get(); }
};

}  // namespace wobblo
