/*
 * Serves interstitials, rewarded videos and a banner from one Appodeal configuration. Start builds
 * the three units, wires them through Listen and loads them; from then on their events are passed
 * to handlers chosen by the unit's format. Most handlers only log, because readiness is asked from
 * the units themselves. A closed full-screen advertisement reaches AdsManager through a short
 * delayed call, while a shown banner is reported to BannerAdsManager straight away.
 */
#include "app/ads/MyAppodealAds.hpp"

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

using engine::AdFormat;
using engine::Log;

namespace {
const char* TF(bool value) { return AdNetworkClients::TrueFalse(value); }
}  // namespace

void MyAppodealAds::Start() {
    // Without a stored key an empty string is used, and the units are still made.
    appKey = MetaGameSettings::GetInstance().GetAppodealKey().value_or("");
    // The simulated library asks for no device permissions, so there is nothing to switch off; the
    // listeners are this adapter's operations.
    const engine::AdNetworkConfig network = AdNetworkClients::Appodeal(appKey);
    _interstitial = AdNetworkClients::MakeUnit(*this, "Interstitial", AdFormat::Interstitial, network);
    _video = AdNetworkClients::MakeUnit(*this, "RewardedVideo", AdFormat::RewardedVideo, network);
    _banner = AdNetworkClients::MakeUnit(*this, "Banner", AdFormat::Banner, network);
    for (engine::AdUnit* unit : {_interstitial.Get(), _video.Get(), _banner.Get()}) {
        // autoCache and the listeners are in place before the first Load, so its outcome reaches
        // the handlers. The format's own name serves as the unit identifier, so none has to be
        // configured per kind.
        unit->autoCache = true;
        Listen(*unit);
        unit->Load(engine::AdRequest{.unitId = engine::AdUnit::FormatName(unit->format)});
    }
}

// Attaches one listener per event and lets the format pick the handler. The format is copied into
// the lambdas, so they do not touch the unit when they run; self is tested because an event can
// arrive after the adapter is gone. For example, Loaded on the banner unit calls
// onBannerLoaded(false); the event carries no precache information, so false is passed for all
// three kinds.
void MyAppodealAds::Listen(engine::AdUnit& unit) {
    engine::Ref<MyAppodealAds> self(this);
    const AdFormat format = unit.format;
    unit.Loaded.AddListener([self, format] {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialLoaded(false);
        if (format == AdFormat::RewardedVideo) self->onRewardedVideoLoaded(false);
        if (format == AdFormat::Banner) self->onBannerLoaded(false);
    });
    unit.FailedToLoad.AddListener([self, format](std::string) {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialFailedToLoad();
        if (format == AdFormat::RewardedVideo) self->onRewardedVideoFailedToLoad();
        if (format == AdFormat::Banner) self->onBannerFailedToLoad();
    });
    unit.Shown.AddListener([self, format] {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialShown();
        if (format == AdFormat::RewardedVideo) self->onRewardedVideoShown();
        if (format == AdFormat::Banner) self->onBannerShown();
    });
    unit.Clicked.AddListener([self, format](std::string) {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialClicked();
        if (format == AdFormat::RewardedVideo) self->onRewardedVideoClicked();
        if (format == AdFormat::Banner) self->onBannerClicked();
    });
    // A banner's Closed leads to no handler here. For a rewarded video, finished = true calls
    // onRewardedVideoFinished with the fixed values 1 and "reward" and then
    // onRewardedVideoClosed(true), which leads to OnComplete; finished = false skips the first
    // call and leads to OnInComplete.
    unit.Closed.AddListener([self, format](bool finished) {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialClosed();
        if (format == AdFormat::RewardedVideo) {
            if (finished) self->onRewardedVideoFinished(1, "reward");
            self->onRewardedVideoClosed(finished);
        }
    });
}

// A missing unit or a refused Show completes at once, because no Closed event would follow and the
// caller's step would be left waiting.
void MyAppodealAds::ShowInterestialAd() {
    if (!_interstitial || !_interstitial->Show()) InterestialOrRewardFinished();
}
bool MyAppodealAds::IsInterestialReady() { return _interstitial && _interstitial->IsLoaded(); }
void MyAppodealAds::showInterstitialOrVideo() {
    if (_interstitial) _interstitial->Show();
}

void MyAppodealAds::ShowRewardVideo() {
    if (!_video || !_video->Show()) InterestialOrRewardFinished();
}
bool MyAppodealAds::IsRewardVideoReady() { return _video && _video->IsLoaded(); }

void MyAppodealAds::ShowBannerAd(BannerPos pos) {
    // Any position other than BOTTOM counts as top. A missing banner is passed over without a
    // report, as no step waits on a banner.
    if (_banner) _banner->Show(AdNetworkClients::ToScreen(pos != BannerPos::BOTTOM));
}

void MyAppodealAds::DestroyBannerAd() {
    Log::Debug("hide appdoeal");
    if (_banner) _banner->Hide();
}

bool MyAppodealAds::isAdReady() { return _banner && _banner->IsLoaded(); }

void MyAppodealAds::onInterstitialClosed() {
    Log::Debug("Interstitial closed");
    // The report is held back 0.1 seconds, so AdsManager runs after the Closed listener has
    // returned.
    Invoke("InterestialOrRewardFinished", 0.1f, [this] { InterestialOrRewardFinished(); });
}

void MyAppodealAds::onRewardedVideoClosed(bool finished) {
    Log::Debug(std::string("Rewarded Video closed, isFinished : ") + TF(finished));
    if (finished) {
        Invoke("InterestialOrRewardFinished", 0.1f, [this] { InterestialOrRewardFinished(); });
    } else {
        Invoke("InterestialOrRewardUnFinished", 0.1f, [this] { InterestialOrRewardUnFinished(); });
    }
}

void MyAppodealAds::InterestialOrRewardFinished() { AdsManager::Instance().OnComplete(); }
void MyAppodealAds::InterestialOrRewardUnFinished() { AdsManager::Instance().OnInComplete(); }

void MyAppodealAds::onBannerShown() {
    // Passing this as an IBannerAds tells the manager which network's banner stays.
    BannerAdsManager::Instance().OnBannerReady(this);
    Log::Debug("Banner opened");
}

void MyAppodealAds::onInterstitialLoaded(bool isPrecache) { Log::Debug(std::string("Interstitial loaded, isPrecache : ") + TF(isPrecache)); }
void MyAppodealAds::onInterstitialFailedToLoad() { Log::Debug("Interstitial failed"); }
void MyAppodealAds::onInterstitialShown() { Log::Debug("Interstitial opened"); }
void MyAppodealAds::onInterstitialClicked() { Log::Debug("Interstitial clicked"); }
void MyAppodealAds::onInterstitialExpired() { Log::Debug("Interstitial expired"); }
void MyAppodealAds::onRewardedVideoLoaded(bool precache) { Log::Debug(std::string("Rewarded Video loaded : Precache ") + TF(precache)); }
void MyAppodealAds::onRewardedVideoFailedToLoad() { Log::Debug("Rewarded Video failed"); }
void MyAppodealAds::onRewardedVideoShown() { Log::Debug("Rewarded Video opened"); }
void MyAppodealAds::onRewardedVideoFinished(double, const std::string&) { Log::Debug("Rewarded Video finished"); }
void MyAppodealAds::onRewardedVideoExpired() { Log::Debug("Rewarded Video expired"); }
void MyAppodealAds::onBannerLoaded(bool isPrecache) { Log::Debug(std::string("Banner loaded, isPrecache : ") + TF(isPrecache)); }
void MyAppodealAds::onBannerFailedToLoad() { Log::Debug("Banner failed"); }
void MyAppodealAds::onBannerClicked() { Log::Debug("banner clicked"); }
void MyAppodealAds::onBannerExpired() { Log::Debug("banner expired"); }
void MyAppodealAds::onNonSkippableVideoLoaded() { Log::Debug("NonSkippable Video loaded"); }
void MyAppodealAds::onNonSkippableVideoFailedToLoad() { Log::Debug("NonSkippable Video failed"); }
void MyAppodealAds::onNonSkippableVideoShown() { Log::Debug("NonSkippable Video opened"); }
void MyAppodealAds::onNonSkippableVideoClosed(bool) { Log::Debug("NonSkippable Video closed"); }
void MyAppodealAds::onNonSkippableVideoFinished() { Log::Debug("NonSkippable Video finished"); }
// A result of 0 is logged as granted and anything else, 1 or -1 alike, as refused; the answer
// changes nothing else.
void MyAppodealAds::writeExternalStorageResponse(int result) {
    Log::Debug(result != 0 ? "WRITE_EXTERNAL_STORAGE permission grant refused" : "WRITE_EXTERNAL_STORAGE permission granted");
}
void MyAppodealAds::accessCoarseLocationResponse(int result) {
    Log::Debug(result != 0 ? "ACCESS_COARSE_LOCATION permission grant refused" : "ACCESS_COARSE_LOCATION permission granted");
}

}  // namespace wobblo
