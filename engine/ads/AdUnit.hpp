#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"

namespace engine {

class AdScreen;

enum class AdFormat { Interstitial, RewardedVideo, Banner };
enum class AdBannerPosition { Top, Bottom };

// What one ad network is to its client library: a name the ad server knows, where the ad server
// is, how long the network takes to answer, and the application's key with it.
struct AdNetworkConfig {
    std::string name;
    std::string origin;
    float loadDelaySeconds = 0;
    std::string appKey{};
};

// One ad request. The audience is always children: the child-directed tag and the content rating
// go with every request the library makes, the creative's download included.
struct AdRequest {
    std::string unitId;
    bool childDirected = true;
    std::string maxAdContentRating = "G";
};

// A loaded advertisement: its picture (one frame, or a strip of frames side by side for a video),
// where a tap leads, and how long a video plays.
struct AdCreative {
    std::shared_ptr<Texture> picture;
    std::string link;
    int frames = 1;
    float seconds = 0;
};

// One advertisement of one format from a simulated ad network: it loads over HTTP(S) from the
// network's ad server (the ad document "/zp/ads/<format>.json", then the creative it names),
// after the network's delay, and shows it full screen or as a banner strip. Every notification is
// raised on the main thread, from the frame loop.
//
// A full-screen advertisement shows its close button after CloseButtonDelay seconds; a video that
// is closed before its end reports itself unfinished. A tap on the creative reports the creative's
// link and opens nothing: what a link may do is the application's decision.
class AdUnit : public Component {
public:
    static constexpr float CloseButtonDelay = 5;
    // A creative larger than this is refused, before it costs its size in memory.
    static constexpr std::uint64_t MaxCreativeBytes = 4 * 1024 * 1024;
    // The side of one frame.
    static constexpr int MaxCreativeSide = 4096;

    AdNetworkConfig network;
    AdFormat format = AdFormat::Interstitial;
    // A video closes by itself at its end instead of waiting for the close button.
    bool closeAtEnd = false;
    // The back key closes a full-screen advertisement once its close button is there.
    bool backKeyCloses = true;
    // The library loads the next advertisement of this unit by itself once one has closed.
    bool autoCache = false;

    Event<> Loaded;
    Event<std::string> FailedToLoad;
    Event<> Shown;
    Event<std::string> Clicked;
    // true when a video was watched to its end (always true for the other formats).
    Event<bool> Closed;

    // Replaces whatever was loaded; a load already under way is dropped.
    void Load(const AdRequest& request);
    bool IsLoaded() const { return _loaded; }
    bool IsLoading() const { return _loading; }
    bool IsShowing() const;
    const std::string& UnitId() const { return _request.unitId; }

    // A full-screen advertisement covers the screen until it is closed; a banner shows at `position`.
    // Showing uses the loaded advertisement up: the next showing needs another load. A banner stays
    // loaded while it is hidden and shown again.
    bool Show(AdBannerPosition position = AdBannerPosition::Bottom);
    // The banner leaves the screen and stays loaded.
    void Hide();
    void SetBannerPosition(AdBannerPosition position);
    // The back key: closes a full-screen advertisement once its close button is there.
    void Close();

    // The request's address, with the audience tags in its query.
    static std::string RequestUrl(const AdNetworkConfig& network, AdFormat format, const AdRequest& request);
    static std::string WithAudienceTags(const std::string& url, const AdNetworkConfig& network, const AdRequest& request);
    static const char* FormatName(AdFormat format);

protected:
    void OnDestroy() override;

private:
    friend class AdScreen;
    Task LoadTask(AdRequest request, unsigned generation);
    void Fail(const std::string& reason, unsigned generation);
    void OnScreenClosed(bool finished);

    AdRequest _request;
    AdCreative _creative;
    bool _loaded = false;
    bool _loading = false;
    unsigned _generation = 0;
    TaskHandle _load;
    Ref<AdScreen> _screen;
    AdBannerPosition _bannerPosition = AdBannerPosition::Bottom;
};

}  // namespace engine
