/*
 * Runs three ad units, a banner, a rewarded video and an interstitial, and funnels their events
 * into one handler. Start builds the units, hooks their signals to OnEvent through Attach and asks
 * for the first loads. OnEvent keeps the banner flag, tells AdsManager when a full-screen ad is
 * over or could not be shown, and requests the next load after a close. The show methods feed the
 * same handler when nothing can be shown, so a failed show and a closed ad end on the same path.
 */
#include "app/ads/MySuperawesomeAds.hpp"

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

using engine::AdFormat;
using engine::Log;

// The settings are asked at each call, so a load or a log line uses the number they hold at that
// moment.
std::int32_t MySuperawesomeAds::Placement(Kind kind) const {
    const MetaGameSettings& settings = MetaGameSettings::GetInstance();
    switch (kind) {
        case Kind::Banner: return settings.GetSABannerAdId();
        case Kind::Interstitial: return settings.GetSAInterstitialAdId();
        case Kind::Video: return settings.GetSAVideoAdId();
    }
    return 0;
}

void MySuperawesomeAds::Start() {
    const engine::AdNetworkConfig network = AdNetworkClients::SuperAwesome();
    // The library's own parental gate stays off: the app's gate guards every link.
    engine::AdUnit* bannerUnit = AdNetworkClients::MakeUnit(*this, "Banner", AdFormat::Banner, network);
    banner = bannerUnit;
    LoadPlacement(*bannerUnit, Kind::Banner, Placement(Kind::Banner));
    Attach(*bannerUnit, Kind::Banner);

    engine::AdUnit* video = AdNetworkClients::MakeUnit(*this, "Video", AdFormat::RewardedVideo, network);
    video->backKeyCloses = false;
    video->closeAtEnd = true;
    // The member has to be set before the request below: RequestRewardVideo does nothing while
    // _video is null. The same holds for _interstitial.
    _video = video;
    Attach(*video, Kind::Video);
    RequestRewardVideo();

    engine::AdUnit* interstitial = AdNetworkClients::MakeUnit(*this, "Interstitial", AdFormat::Interstitial, network);
    interstitial->backKeyCloses = true;
    _interstitial = interstitial;
    Attach(*interstitial, Kind::Interstitial);
    RequestInterestialAd();
}

void MySuperawesomeAds::LoadPlacement(engine::AdUnit& unit, Kind kind, std::int32_t placement) {
    // For the banner this event sets isBannerReady; for the other two kinds it leaves only a log
    // line.
    if (unit.IsLoaded()) {
        OnEvent(kind, "adAlreadyLoaded");
        return;
    }
    unit.Load(engine::AdRequest{.unitId = std::to_string(placement)});
}

void MySuperawesomeAds::RequestRewardVideo() {
    if (_video) LoadPlacement(*_video, Kind::Video, Placement(Kind::Video));
}

void MySuperawesomeAds::RequestInterestialAd() {
    RequestRewardVideo();
    if (_interstitial) LoadPlacement(*_interstitial, Kind::Interstitial, Placement(Kind::Interstitial));
}

void MySuperawesomeAds::Attach(engine::AdUnit& unit, Kind kind) {
    // The listeners hold a Ref and test it, so an event that comes after this component is gone is
    // dropped.
    engine::Ref<MySuperawesomeAds> self(this);
    unit.Loaded.AddListener([self, kind] {
        if (self) self->OnEvent(kind, "adLoaded");
    });
    unit.FailedToLoad.AddListener([self, kind](std::string) {
        if (self) self->OnEvent(kind, "adFailedToLoad");
    });
    unit.Shown.AddListener([self, kind] {
        if (self) self->OnEvent(kind, "adShown");
    });
    unit.Clicked.AddListener([self, kind](std::string) {
        if (self) self->OnEvent(kind, "adClicked");
    });
    unit.Closed.AddListener([self, kind](bool finished) {
        if (!self) return;
        // A video watched to its end sends two events, adEnded and then adClosed. OnEvent acts on
        // the second; the first is only logged.
        if (finished && kind == Kind::Video) self->OnEvent(kind, "adEnded");
        self->OnEvent(kind, "adClosed");
    });
}

// Events are matched by their exact text, so a name sent from elsewhere in this class must be
// spelled as it is here; one without a match is just logged. The kind's name brings its own space:
// placement 30 gives "banner 30 adLoaded".
void MySuperawesomeAds::OnEvent(Kind kind, const std::string& event) {
    const char* name = kind == Kind::Banner ? "banner " : kind == Kind::Interstitial ? "interestial " : "video ";
    Log::Debug(name + std::to_string(Placement(kind)) + " " + event);
    switch (kind) {
        case Kind::Banner:
            if (event == "adLoaded") isBannerReady = true;
            if (event == "adFailedToLoad") isBannerReady = false;
            if (event == "adAlreadyLoaded" && banner) isBannerReady = true;
            break;
        case Kind::Interstitial:
        case Kind::Video:
            if (event == "adClosed" || event == "adFailedToShow") AdsManager::Instance().OnComplete();
            // A closed advertisement is followed by a new load of its own placement.
            if (event == "adClosed" && kind == Kind::Interstitial) RequestInterestialAd();
            if (event == "adClosed" && kind == Kind::Video) RequestRewardVideo();
            break;
    }
}

void MySuperawesomeAds::ShowRewardVideo() {
    if (!_video || !_video->Show()) {
        OnEvent(Kind::Video, "adFailedToShow");
        return;
    }
    AnalyticsManager::Instance().LogOnInterAdsShown("ad_sa_video", "Showing", GetSceneObject().GetName());
}

void MySuperawesomeAds::ShowInterestialAd() {
    // A loaded video takes precedence. If its Show then fails, the failure is reported for the
    // video and the interstitial is not tried.
    if (IsRewardVideoReady()) {
        ShowRewardVideo();
        return;
    }
    if (!_interstitial || !_interstitial->Show()) {
        OnEvent(Kind::Interstitial, "adFailedToShow");
        return;
    }
    AnalyticsManager::Instance().LogOnInterAdsShown("ad_sa_int", "Showing", GetSceneObject().GetName());
}

void MySuperawesomeAds::ShowBannerAd(BannerPos) {
    if (banner) banner->Show(engine::AdBannerPosition::Bottom);
}

void MySuperawesomeAds::DestroyBannerAd() {
    // The unit is hidden and kept, so a later ShowBannerAd can use it again without a new Start.
    if (banner) banner->Hide();
}

}  // namespace wobblo
