#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/ConfigInfo.hpp"
#include "app/core/GenericSingleton.hpp"
#include "app/localization/LocalizedText.hpp"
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
    static inline engine::Event<>& OnLocalizationTextLoaded = LocalizedText::OnTextsLoaded;
    static inline engine::Event<> OnAudioCacheSuccess;
    static inline engine::Event<> OnAudioCacheFail;

    void FetchVersion();
    void FetchMainConfig();
    void FetchSubConfigs();
    void OnConfigReady();
    void DownloadAllImages();
    // Fetches the voice-over of the current language (LocalizedAudioFetch), with this manager as
    // the owner of its downloads.
    void FetchLocalizedAudio(std::function<void()> OnAudioFetchSuccess, std::function<void()> OnAudioFetchFail,
                             std::function<void(float)> Progress);

    // What the documents mean belongs to the Parts that read them; the composition root sets
    // these. The pictures the picture stage downloads (none when unset, which fails the stage):
    static inline std::function<std::vector<std::string>()> PicturesToFetch;
    // Whether a usable document is stored under a configuration name; the catalogue's store answers
    // it with the read it keeps for the pictures and the menu. Unset, the stored text is read here.
    static inline std::function<bool(const std::string&)> IsConfigStored;
    // The voice-over fetch; unset, it fails at once.
    static inline std::function<void(engine::Object* owner, std::function<void()> onSuccess, std::function<void()> onFail,
                                     std::function<void(float)> progress)>
        LocalizedAudioFetcher;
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
