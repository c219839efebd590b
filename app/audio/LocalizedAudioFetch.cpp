#include "app/audio/LocalizedAudioFetch.hpp"

#include <algorithm>

#include "app/audio/AudioController.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/localization/LocalizationData.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {
namespace {

void Succeed(const std::function<void()>& onSuccess, const std::function<void(float)>& progress) {
    DelegatesExtensions::SafeInvoke(progress, 100.0f);
    AudioController::LocalizedAudioCached = true;
    ConfigManager::OnAudioCacheSuccess.Invoke();
    DelegatesExtensions::SafeInvoke(onSuccess);
}

}  // namespace

void LocalizedAudioFetch::Fetch(engine::Object* owner, std::function<void()> OnAudioFetchSuccess,
                                std::function<void()> OnAudioFetchFail, std::function<void(float)> Progress) {
    const std::string language = LocalDataManager::SaveData().CurrentLanguage;
    // The stored table is found through the file manager's cache.
    FileManager& files = FileManager::Instance();
    const auto data = LocalDataManager::GetConfig<GameData::LocalizationData>("LocalizationData");
    // Without a table or a place in it, the only voice there is, is the built-in one; a caller
    // waiting behind a loader must still hear back.
    if (!data) {
        engine::Log::Warning("No readable localization data: the built-in voice-over plays");
        AudioController::AudioClips.clear();
        Succeed(OnAudioFetchSuccess, Progress);
        return;
    }
    auto listed = std::find(data->Languages.begin(), data->Languages.end(), language);
    if (listed == data->Languages.end()) {
        if (language != "English") engine::Log::Warning(language + " is not among the languages: the built-in voice-over plays");
        AudioController::AudioClips.clear();
        Succeed(OnAudioFetchSuccess, Progress);
        return;
    }
    const auto index = static_cast<std::size_t>(listed - data->Languages.begin());
    std::vector<std::pair<std::string, std::string>> tagUrls;
    std::vector<std::string> urls;
    for (const auto& [tag, perLanguage] : data->LocalizationAudioBindings) {
        const std::string url = index < perLanguage.size() ? perLanguage[index] : std::string();
        tagUrls.emplace_back(tag, url);
        if (!url.empty()) urls.push_back(url);
    }
    if (language == "English") {
        Succeed(OnAudioFetchSuccess, Progress);
        return;
    }
    // A language whose voice-over is not made yet stays silent where it would speak: an English
    // voice under German words would be worse than none. Such tags hold no clip.
    if (urls.empty()) {
        AudioController::AudioClips.clear();
        for (const auto& [tag, url] : tagUrls) AudioController::AudioClips[tag] = nullptr;
        Succeed(OnAudioFetchSuccess, Progress);
        return;
    }

    files.GetAudio(
        [tagUrls, OnAudioFetchSuccess, Progress](const std::optional<AudioList>& clips) {
            AudioController::AudioClips.clear();
            for (const auto& [tag, url] : tagUrls) {
                if (url.empty()) {
                    AudioController::AudioClips[tag] = nullptr;
                    continue;
                }
                if (!clips) continue;
                const std::string id = FileManager::GetFileId(url);
                auto clip = std::find_if(clips->begin(), clips->end(), [&id](const auto& c) { return c && c->Name() == id; });
                // A file that did not load leaves the tag to its built-in clip.
                if (clip != clips->end()) AudioController::AudioClips[tag] = *clip;
            }
            Succeed(OnAudioFetchSuccess, Progress);
        },
        owner,
        [OnAudioFetchFail] {
            engine::Log::Info("Couldnt Fetch Voice Overs");
            ConfigManager::OnAudioCacheFail.Invoke();
            DelegatesExtensions::SafeInvoke(OnAudioFetchFail);
        },
        Progress, true, urls);
}

}  // namespace wobblo
