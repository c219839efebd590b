#pragma once

#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Image;
class RawImage;
class RectTransform;
class SceneObject;

// What an ad network's library puts on the screen: the creative full screen with its close button
// (and, for a video, the frames of the creative in turn and a progress bar), or the banner strip.
// It lives on a root object of its own that survives scene changes, so an advertisement that is up
// when a scene loads still closes exactly once.
class AdScreen : public Component {
public:
    static constexpr int FullScreenSortingOrder = 3000;
    static constexpr int BannerSortingOrder = 900;

    static AdScreen* Open(AdUnit& unit, AdCreative creative);
    // A full-screen advertisement is up, or closed in this frame: the back key is its own, as it
    // would be on a phone's ad screen, also the press that closed it.
    static bool TakesTheBackKey();
    // Something of the app's own is up above the full-screen advertisement (a grown-up's gate after
    // a tap on the creative): while it is, the back key is that one's and the advertisement waits
    // under it, a video and the close button's delay stopped where they were. Calls nest: each
    // cover is taken away once.
    static void Cover();
    static void Uncover();
    static bool IsCovered() { return _covers > 0; }

    void PlaceBanner(AdBannerPosition position);
    // The close button or the back key: a full-screen advertisement closes once its button is
    // there.
    void RequestClose();
    // Takes the screen away without a word to its unit (a hidden banner, a unit that went away).
    void Dismiss();

    bool IsCloseButtonShown() const;
    // From 0 to 1 for a video; 1 for the other formats.
    float Progress() const;

protected:
    void Update() override;

private:
    void BuildFullScreen();
    void BuildBanner();
    // The picture, which reports a tap.
    void AddCreative(SceneObject* object);
    void ShowFrame(int frame);
    void OnCreativeTapped();
    void Finish(bool finished);

    static inline unsigned long long _closedInFrame = ~0ULL;
    static inline int _covers = 0;

    Ref<AdUnit> _unit;
    AdFormat _format = AdFormat::Interstitial;
    AdCreative _creative;
    bool _closeAtEnd = false;
    bool _backKeyCloses = true;
    bool _done = false;
    float _elapsed = 0;
    Ref<RawImage> _picture;
    Ref<SceneObject> _closeButton;
    Ref<RectTransform> _progressFill;
    Ref<RectTransform> _strip;
};

}  // namespace engine
