#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/ConfigInfo.hpp"
#include "app/core/GenericSingleton.hpp"
#include "engine/core/Event.hpp"

namespace wobblo {

// Fetches the content's configuration at start-up: the version file every time, the main
// configuration and its sub configurations when the version changed, then the catalogue
// thumbnails and the free pages' pictures. Each failure asks the user, with a dialog whose OK
// retries the step.
class ConfigManager : public GenericManager<ConfigManager> {
public:
    static inline engine::Event<float> ProgressCounter;
    static inline engine::Event<> OnConfigLoaded;
    static inline engine::Event<> OnLocalizationTextLoaded;
    static inline engine::Event<> OnAudioCacheSuccess;
    static inline engine::Event<> OnAudioCacheFail;

    void FetchVersion();
    void FetchMainConfig();
    void FetchSubConfigs();
    void OnConfigReady();
    void DownloadAllImages();
    // Fills the audio layers' voice-over map with the clips of the current language, downloading
    // them through the file manager, and raises OnAudioCacheSuccess (or OnAudioCacheFail). English
    // and a table without voice-over need no download. A language the table does not list, or a
    // table that cannot be read, also succeeds at once with the built-in clips (and a log line).
    void FetchLocalizedAudio(std::function<void()> OnAudioFetchSuccess, std::function<void()> OnAudioFetchFail,
                             std::function<void(float)> Progress);

    // The pictures the picture stage downloads for a catalogue text: every category's and item's
    // thumbnail, then the picture addresses in the payloads of the free items.
    static std::vector<std::string> PictureRequestList(const std::string& catalogueText);
    // Picture addresses in a text, as the picture stage matches them.
    static std::vector<std::string> FindPictureAddresses(const std::string& text);
    // Whether a stored main configuration names documents on a server of this machine other than
    // the content origin: stored while the bundled server ran on a port of its own that is gone.
    static bool NamesAnotherLocalServer(const nlohmann::ordered_json& mainConfig, std::string_view origin);

protected:
    void OnDestroy() override;

private:
    enum class Stage { Version, Main, Sub };
    void ReportFailure(Stage retry);
    // No version file: start with what is stored, or ask when nothing is.
    void OnVersionFailed();
    void Retry(Stage stage);
};

}  // namespace wobblo
