#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class Scene;
class Text;
class Texture;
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
    // The empty outline in each star's place: the stars not earned show as outlines, never gaps.
    std::vector<engine::Ref<engine::Image>> StarOutlines;
    engine::Ref<engine::Text> BannerTitle;
    // The child's own picture on the card: the paint, and the page's lines over it, fitted into
    // the frame's size.
    engine::Ref<engine::RawImage> PicturePaint;
    engine::Ref<engine::RawImage> PictureLines;
    engine::Vector2 PictureFrame{440, 330};
    // Praise only for a page that was painted; an untouched one is asked for colours instead.
    std::string PraiseText = "Well done!";
    std::string UntouchedText = "Let's colour it!";

    void SetPicture(std::shared_ptr<engine::Texture> paint, std::shared_ptr<engine::Texture> lines);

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
