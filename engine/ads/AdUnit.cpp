/*
 * Fetches an advertisement, keeps it until it is shown and tells listeners how it went. Load
 * starts a task that gets a small JSON document, then the picture it names, and ends in either
 * Loaded or FailedToLoad. Show hands the creative to an AdScreen, which comes back through
 * OnScreenClosed when a full-screen advertisement closes, and that may start the next load. Each
 * load has a generation number, so an outdated one cannot change the state of a newer one.
 */
#include "engine/ads/AdUnit.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/ads/AdScreen.hpp"
#include "engine/ads/CreativePictures.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/net/HttpRequest.hpp"

namespace engine {

namespace {

// Ad documents are a few lines; anything bigger is not one.
constexpr std::uint64_t kMaxDocumentBytes = 64 * 1024;

// Letters, digits and - _ . ~ stay, and every other byte becomes % with two hex digits: a space
// turns into %20 and & into %26, so a value cannot start a parameter of its own. The unsigned char
// keeps the index into the digits between 0 and 15 for bytes above 127.
std::string QueryEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The picture's size from a PNG or JPEG header is checked by the decoder against its own limits;
// an advertisement is held to smaller ones.
bool FitsCreativeLimits(const Texture& picture, int frames) {
    // The width limit holds for one frame, not for the whole row of them. `frames` must be at
    // least 1, which LoadTask sees to.
    return picture.GetWidth() / frames <= AdUnit::MaxCreativeSide && picture.GetHeight() <= AdUnit::MaxCreativeSide;
}

}  // namespace

// These names are part of the request's path as well as of log lines, so changing one changes what
// the ad server is asked for.
const char* AdUnit::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "video";
        case AdFormat::Banner: return "banner";
    }
    return "interstitial";
}

std::string AdUnit::WithAudienceTags(const std::string& url, const AdNetworkConfig& network, const AdRequest& request) {
    std::string out = url;
    // A creative's address may already carry a query: "a.png" goes on with ?network=, "a.png?v=2"
    // with &network=.
    out += url.find('?') == std::string::npos ? '?' : '&';
    out += "network=" + QueryEscape(network.name);
    out += "&unit=" + QueryEscape(request.unitId);
    out += std::string("&tag_for_child_directed_treatment=") + (request.childDirected ? "1" : "0");
    out += "&max_ad_content_rating=" + QueryEscape(request.maxAdContentRating);
    return out;
}

std::string AdUnit::RequestUrl(const AdNetworkConfig& network, AdFormat format, const AdRequest& request) {
    // The path is appended directly, so the origin must come without a slash at its end.
    return WithAudienceTags(network.origin + "/zp/ads/" + FormatName(format) + ".json", network, request);
}

// Drops whatever was loaded or on its way and starts afresh, but leaves a screen that is up alone.
// The request is kept for the automatic reload in OnScreenClosed.
void AdUnit::Load(const AdRequest& request) {
    StopTask(_load);
    _request = request;
    _loaded = false;
    _creative = {};
    _loading = true;
    _load = StartTask(LoadTask(request, ++_generation));
}

// The request is taken by value because the task lives on across its waits, after the caller's own
// object may be gone.
Task AdUnit::LoadTask(AdRequest request, unsigned generation) {
    if (network.loadDelaySeconds > 0) co_await WaitForSeconds(network.loadDelaySeconds);
    if (network.origin.empty()) {
        Fail("no ad server", generation);
        co_return;
    }
    auto document = HttpRequest::Create(RequestUrl(network, format, request));
    document->SetMaxBytes(kMaxDocumentBytes);
    document->Send();
    co_await WaitFor(document);
    if (document->HasFailed()) {
        Fail("the ad server answered " + document->GetError(), generation);
        co_return;
    }
    // With exceptions switched off, malformed text gives a discarded value, which then fails the
    // is_object test below.
    const nlohmann::json json = nlohmann::json::parse(document->Text(), nullptr, false);
    if (!json.is_object() || !json.contains("creative") || !json["creative"].is_string()) {
        Fail("the ad document names no creative", generation);
        co_return;
    }
    AdCreative creative;
    creative.link = json.value("link", std::string());
    // Later code divides by the frame count, so zero and negative numbers become 1.
    if (json.contains("frames") && json["frames"].is_number_integer()) creative.frames = std::max(1, json["frames"].get<int>());
    // A negative length becomes 0, which AdScreen::Open replaces with its default for a video.
    if (json.contains("seconds") && json["seconds"].is_number()) creative.seconds = std::max(0.0f, json["seconds"].get<float>());

    auto picture = HttpRequest::Create(WithAudienceTags(json["creative"].get<std::string>(), network, request));
    picture->SetMaxBytes(MaxCreativeBytes);
    picture->Send();
    co_await WaitFor(picture);
    if (picture->HasFailed()) {
        Fail("the creative could not be fetched: " + picture->GetError(), generation);
        co_return;
    }
    // A creative is a big picture: a worker decodes it while this frame ends and the next one
    // comes. Taking it in that next frame, waiting for the rest if need be, keeps the number of
    // frames a load takes the same on every run.
    auto decoding = CreativePictures::Decode(picture->Bytes());
    co_await NextFrame();
    creative.picture = decoding.Wait();
    if (!creative.picture) {
        Fail("the creative is not a picture", generation);
        co_return;
    }
    // A picture narrower than its frame count has less than a pixel for each frame. The size limit
    // alone would let it pass, as 100 / 200 is 0 in whole numbers.
    if (creative.picture->GetWidth() < creative.frames || !FitsCreativeLimits(*creative.picture, creative.frames)) {
        Fail("the creative is too large", generation);
        co_return;
    }
    // A newer load may have begun during the waits; its state must not be overwritten.
    if (generation != _generation) co_return;
    _creative = std::move(creative);
    _loading = false;
    // Set before the event, so a listener of Loaded can call Show right away.
    _loaded = true;
    Loaded.Invoke();
}

void AdUnit::Fail(const std::string& reason, unsigned generation) {
    // A failure of an outdated load stays silent: no event, and the newer load's state is kept.
    if (generation != _generation) return;
    _loading = false;
    _loaded = false;
    _creative = {};
    Log::Info("[" + network.name + "] " + FormatName(format) + " failed to load: " + reason);
    FailedToLoad.Invoke(reason);
}

bool AdUnit::IsShowing() const { return static_cast<bool>(_screen); }

bool AdUnit::Show(AdBannerPosition position) {
    if (!_loaded) return false;
    _bannerPosition = position;
    if (format == AdFormat::Banner) {
        // The banner gets a copy and the unit stays loaded, so it can be hidden and shown again
        // without another fetch. If the strip is already up, it is only moved.
        if (!_screen) _screen = AdScreen::Open(*this, _creative);
        if (_screen) _screen->PlaceBanner(position);
        Shown.Invoke();
        return true;
    }
    // With one already up, the freshly loaded advertisement is kept for a later call.
    if (_screen) return false;
    // A full-screen advertisement is seen once.
    _loaded = false;
    _screen = AdScreen::Open(*this, std::move(_creative));
    _creative = {};
    Shown.Invoke();
    return true;
}

void AdUnit::Hide() {
    if (format != AdFormat::Banner || !_screen) return;
    AdScreen* screen = _screen.Get();
    // Released before Dismiss, so IsShowing turns false at once. No Closed event follows, and the
    // creative stays loaded.
    _screen.Reset();
    screen->Dismiss();
}

void AdUnit::SetBannerPosition(AdBannerPosition position) {
    _bannerPosition = position;
    if (format == AdFormat::Banner && _screen) _screen->PlaceBanner(position);
}

void AdUnit::Close() {
    // This is only a request: the screen refuses it while its close button is still hidden.
    if (format != AdFormat::Banner && _screen) _screen->RequestClose();
}

void AdUnit::OnScreenClosed(bool finished) {
    // Cleared before Closed is raised, so a listener can already show another advertisement.
    _screen.Reset();
    Closed.Invoke(finished);
    // Checked after the listeners ran: if one of them started a load, no second one begins.
    if (autoCache && !_loaded && !_loading) Load(_request);
}

// The screen sits on a root of its own and would outlive the unit, so it is taken down here,
// without a Closed event.
void AdUnit::OnDestroy() {
    if (_screen) {
        AdScreen* screen = _screen.Get();
        _screen.Reset();
        screen->Dismiss();
    }
}

}  // namespace engine
