#pragma once

#include <string>

namespace wobblo {

// A few ad switches and ad unit identifiers that the remote settings can override. Each value is
// its default and then, for those with a key, what the remote settings hold at the first use of
// any of them; they stay fixed for the rest of the run (a new engine run reads them again).
//
// The default ad unit identifiers are build settings: "adex_banner_id" and "adex_inter_id".
class RemoteFlagsManager {
public:
    static bool& SHOW_ADEX_ADS();
    static std::string& ADEX_BANNER_ID();
    static std::string& ADEX_INTER_ID();
    static bool& SHOW_READ_ADEX_ADS();
    static bool& shouldShowChildAds();

    // The remote settings document of the content server, unless the setting "remote_settings_url"
    // names another one.
    static std::string RemoteSettingsUrl();
    // Where the last fetched document is kept for offline starts.
    static std::string CacheFileName() { return "remote-settings.json"; }
    // Starts the remote settings fetch of this run.
    static void StartRemoteSettings();

private:
    struct Values;
    static Values& Read();
};

}  // namespace wobblo
