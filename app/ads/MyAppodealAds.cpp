/*
 * Runs an interstitial, a rewarded video and a banner as three long-lived units, created and
 * loaded once at start with automatic caching on. One listener set per unit turns its events into
 * this adapter's on... methods, most of which only log. The ones that matter to the managers are
 * the closing of a full-screen unit, which reaches AdsManager after a short delay, and the showing
 * of the banner, which goes to BannerAdsManager. A full-screen unit that cannot be shown is
 * reported as finished at once.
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
    appKey = MetaGameSettings::GetInstance().GetAppodealKey().value_or("");
    // The simulated library asks for no device permissions, so there is nothing to switch off; the
    // listeners are this adapter's operations.
    const engine::AdNetworkConfig network = AdNetworkClients::Appodeal(appKey);
    // All three units share one profile, and thus the same origin, delay and app key; only the
    // format and the child object's name differ.
    _interstitial = AdNetworkClients::MakeUnit(*this, "Interstitial", AdFormat::Interstitial, network);
    _video = AdNetworkClients::MakeUnit(*this, "RewardedVideo", AdFormat::RewardedVideo, network);
    _banner = AdNetworkClients::MakeUnit(*this, "Banner", AdFormat::Banner, network);
    for (engine::AdUnit* unit : {_interstitial.Get(), _video.Get(), _banner.Get()}) {
        unit->autoCache = true;
        // Listeners are attached before Load, so that no event of the first load can be missed.
        Listen(*unit);
        // The format's own name serves as the unit identifier, so the three requests differ
        // without any configured identifiers.
        unit->Load(engine::AdRequest{.unitId = engine::AdUnit::FormatName(unit->format)});
    }
}

void MyAppodealAds::Listen(engine::AdUnit& unit) {
    // A Ref to the adapter is captured, and each listener checks it first, because the unit may
    // still raise events once the adapter is gone.
    engine::Ref<MyAppodealAds> self(this);
    // Copied out so that the lambdas need no reference to the unit. Each of them sorts its event
    // by this value, which lets one function serve all three formats.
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
    // MakeUnit has already attached a listener that sends the link to the parental gate; this one
    // only adds the log entry, so opening the link here as well would ask twice.
    unit.Clicked.AddListener([self, format](std::string) {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialClicked();
        if (format == AdFormat::RewardedVideo) self->onRewardedVideoClicked();
        if (format == AdFormat::Banner) self->onBannerClicked();
    });
    unit.Closed.AddListener([self, format](bool finished) {
        if (!self) return;
        if (format == AdFormat::Interstitial) self->onInterstitialClosed();
        if (format == AdFormat::RewardedVideo) {
            // A video watched to the end raises finished and then closed; one closed early raises
            // closed alone. Only the closed call reports to AdsManager, so the caller's step runs
            // once.
            if (finished) self->onRewardedVideoFinished(1, "reward");
            self->onRewardedVideoClosed(finished);
        }
    });
}

void MyAppodealAds::ShowInterestialAd() {
    // A missing unit or a refused Show will bring no Closed event, so completion is reported
    // directly. Without it the loader would stay up and the caller's step would never run.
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
    // Anything other than BOTTOM counts as the top.
    if (_banner) _banner->Show(AdNetworkClients::ToScreen(pos != BannerPos::BOTTOM));
}

void MyAppodealAds::DestroyBannerAd() {
    Log::Info("hide appdoeal");
    // The unit is hidden, not destroyed: it is created only in Start, and ShowBannerAd needs it
    // again.
    if (_banner) _banner->Hide();
}

bool MyAppodealAds::isAdReady() { return _banner && _banner->IsLoaded(); }

void MyAppodealAds::onInterstitialClosed() {
    Log::Info("Interstitial closed");
    // Completion waits 0.1 seconds after the closing event, so the caller's step does not run
    // inside the unit's own callback.
    Invoke("InterestialOrRewardFinished", 0.1f, [this] { InterestialOrRewardFinished(); });
}

// The flag decides what becomes of the caller's step: true leads to OnComplete, which runs it, and
// false to OnInComplete, which drops it. Both wait the same 0.1 seconds, and both stop the loader.
void MyAppodealAds::onRewardedVideoClosed(bool finished) {
    Log::Info(std::string("Rewarded Video closed, isFinished : ") + TF(finished));
    if (finished) {
        Invoke("InterestialOrRewardFinished", 0.1f, [this] { InterestialOrRewardFinished(); });
    } else {
        Invoke("InterestialOrRewardUnFinished", 0.1f, [this] { InterestialOrRewardUnFinished(); });
    }
}

void MyAppodealAds::InterestialOrRewardFinished() { AdsManager::Instance().OnComplete(); }
void MyAppodealAds::InterestialOrRewardUnFinished() { AdsManager::Instance().OnInComplete(); }

void MyAppodealAds::onBannerShown() {
    // Reported when the banner is really shown, not when it is asked for. Passing this as an
    // IBannerAds pointer matches the manager's own entry for this adapter, so the other networks'
    // banners are removed and this one stays.
    BannerAdsManager::Instance().OnBannerReady(this);
    Log::Info("Banner opened");
}

// Listen passes false here for every load, so the logged value does not tell cached advertisements
// from fresh ones.
void MyAppodealAds::onInterstitialLoaded(bool isPrecache) { Log::Info(std::string("Interstitial loaded, isPrecache : ") + TF(isPrecache)); }
void MyAppodealAds::onInterstitialFailedToLoad() { Log::Info("Interstitial failed"); }
void MyAppodealAds::onInterstitialShown() { Log::Info("Interstitial opened"); }
void MyAppodealAds::onInterstitialClicked() { Log::Info("Interstitial clicked"); }
void MyAppodealAds::onInterstitialExpired() { Log::Info("Interstitial expired"); }
void MyAppodealAds::onRewardedVideoLoaded(bool precache) { Log::Info(std::string("Rewarded Video loaded : Precache ") + TF(precache)); }
void MyAppodealAds::onRewardedVideoFailedToLoad() { Log::Info("Rewarded Video failed"); }
void MyAppodealAds::onRewardedVideoShown() { Log::Info("Rewarded Video opened"); }
// The amount and the reward's name are ignored; what the viewer gains comes from the step that
// AdsManager runs after the closing event.
void MyAppodealAds::onRewardedVideoFinished(double, const std::string&) { Log::Info("Rewarded Video finished"); }
void MyAppodealAds::onRewardedVideoExpired() { Log::Info("Rewarded Video expired"); }
void MyAppodealAds::onBannerLoaded(bool isPrecache) { Log::Info(std::string("Banner loaded, isPrecache : ") + TF(isPrecache)); }
void MyAppodealAds::onBannerFailedToLoad() { Log::Info("Banner failed"); }
void MyAppodealAds::onBannerClicked() { Log::Info("banner clicked"); }
void MyAppodealAds::onBannerExpired() { Log::Info("banner expired"); }
void MyAppodealAds::onNonSkippableVideoLoaded() { Log::Info("NonSkippable Video loaded"); }
void MyAppodealAds::onNonSkippableVideoFailedToLoad() { Log::Info("NonSkippable Video failed"); }
void MyAppodealAds::onNonSkippableVideoShown() { Log::Info("NonSkippable Video opened"); }
void MyAppodealAds::onNonSkippableVideoClosed(bool) { Log::Info("NonSkippable Video closed"); }
void MyAppodealAds::onNonSkippableVideoFinished() { Log::Info("NonSkippable Video finished"); }
void MyAppodealAds::writeExternalStorageResponse(int result) {
    // Zero means granted, and any other result counts as refused; the location answer below
    // follows the same rule.
    Log::Info(result != 0 ? "WRITE_EXTERNAL_STORAGE permission grant refused" : "WRITE_EXTERNAL_STORAGE permission granted");
}
void MyAppodealAds::accessCoarseLocationResponse(int result) {
    Log::Info(result != 0 ? "ACCESS_COARSE_LOCATION permission grant refused" : "ACCESS_COARSE_LOCATION permission granted");
}

}  // namespace wobblo
