/*
 * Keeps one lazily read set of advertising flags and starts the fetch that can override them. The
 * accessors go through Read, which fills the set at the first call and then hands out references
 * into it, so a caller can also change a flag for the rest of the run. StartRemoteSettings belongs
 * before the first accessor call, because what the remote settings deliver later is not picked up.
 */
#include "app/services/RemoteFlagsManager.hpp"

#include <optional>

#include "app/core/ContentServer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/services/RemoteSettings.hpp"

namespace wobblo {

struct RemoteFlagsManager::Values {
    bool SHOW_ADEX_ADS = true;
    std::string ADEX_BANNER_ID;
    std::string ADEX_INTER_ID;
    bool SHOW_READ_ADEX_ADS = true;
    bool shouldShowChildAds = false;
};

RemoteFlagsManager::Values& RemoteFlagsManager::Read() {
    static std::optional<Values> values;
    // The reset handler is registered once per process. It destroys the set, so a reference from
    // an accessor must not be kept across an engine reset.
    static const bool watching = [] {
        engine::Engine::OnEngineReset([] { values.reset(); });
        return true;
    }();
    (void)watching;
    if (!values) {
        Values read;
        read.ADEX_BANNER_ID = engine::Settings::GetString("adex_banner_id");
        read.ADEX_INTER_ID = engine::Settings::GetString("adex_inter_id");
        // Each remote lookup gets the value so far as its fallback, so the build settings have to
        // be read first. shouldShowChildAds has no key and stays false until a caller writes it.
        read.SHOW_ADEX_ADS = engine::RemoteSettings::GetBool("show_adex_ads", read.SHOW_ADEX_ADS);
        read.ADEX_BANNER_ID = engine::RemoteSettings::GetString("adex_banner_id_android", read.ADEX_BANNER_ID);
        read.ADEX_INTER_ID = engine::RemoteSettings::GetString("adex_inter_id_android", read.ADEX_INTER_ID);
        read.SHOW_READ_ADEX_ADS = engine::RemoteSettings::GetBool("show_readadex_ads", read.SHOW_READ_ADEX_ADS);
        values = std::move(read);
    }
    return *values;
}

bool& RemoteFlagsManager::SHOW_ADEX_ADS() { return Read().SHOW_ADEX_ADS; }
std::string& RemoteFlagsManager::ADEX_BANNER_ID() { return Read().ADEX_BANNER_ID; }
std::string& RemoteFlagsManager::ADEX_INTER_ID() { return Read().ADEX_INTER_ID; }
bool& RemoteFlagsManager::SHOW_READ_ADEX_ADS() { return Read().SHOW_READ_ADEX_ADS; }
bool& RemoteFlagsManager::shouldShowChildAds() { return Read().shouldShowChildAds; }

std::string RemoteFlagsManager::RemoteSettingsUrl() {
    return engine::Settings::GetString("remote_settings_url", ContentServer::Origin() + "/zp/coloring/JSONs/RemoteSettings.json");
}

void RemoteFlagsManager::StartRemoteSettings() {
    // No content server at all: the cache alone.
    const std::string url = ContentServer::Origin().empty() && !engine::Settings::Has("remote_settings_url")
                                ? std::string()
                                : RemoteSettingsUrl();
    engine::RemoteSettings::Start(url, engine::DataFolder::PersistentDataPath() / CacheFileName());
}

}  // namespace wobblo
