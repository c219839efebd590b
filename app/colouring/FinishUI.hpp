#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Event.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Scene;
}  // namespace engine

namespace kit {
class CanvasController;
}

namespace wobblo {

// The celebration when a child says the picture is done: a banner drops in, up to three stars pop
// in one after another, the decor fades in, confetti falls, and OK leads on. It lives across
// scenes and looks fresh again after every scene load.
class FinishUI : public UIPanel, public engine::IPointerClickHandler {
public:
    static FinishUI* Instance();
    static void SetInstance(FinishUI* finish) { Shared()._instance = finish; }
    static engine::SceneObject& Container();

    int CriticalLayerSortingOrder = 1000;
    engine::Ref<engine::Button> OkButton;
    engine::Ref<engine::CanvasGroup> PanelCanvasGroup;
    std::vector<engine::Ref<engine::Image>> StarImages;
    // The confetti: an object whose particle emitters restart with the screen.
    engine::Ref<engine::SceneObject> Effect;
    engine::Ref<engine::CanvasGroup> FinishBanner;
    std::vector<engine::Ref<engine::Image>> DecorImages;

    // The praise after the "achievement" sound, one of them at random.
    static inline const std::vector<std::string> PraiseTags{"awesome",   "goodjob",   "congratulations",
                                                            "fantastic", "excellent", "brilliant"};

    // The stars a page earns: none untouched, one once painted, two from a third of its areas
    // coloured, three from two thirds. A page without areas counts its painted pixels instead
    // (a tenth and three tenths).
    static int StarsFor(const kit::CanvasController& canvas);

    engine::tween::Sequence ShowFinishStars(std::function<void()> onOk, int numOfStars);
    void RefreshFinishUI();
    // How many stars the running screen shows (0 to 3).
    int StarsShown() const { return _stars; }

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override { Shared()._instance.Reset(); }

private:
    static OverlayRegistry<FinishUI>& Shared() { return OverlayRegistry<FinishUI>::Get(); }
    void Initialize();
    void Close(bool stopEffect);
    void SetEffect(bool on);

    std::function<void()> _onOK;
    engine::tween::Sequence _showAnim;
    engine::Event<engine::Scene&, engine::LoadSceneMode>::ListenerId _sceneListener = 0;
    int _stars = 0;
    float _bannerHome = 0;
    bool _bannerHomeKnown = false;
};

}  // namespace wobblo
