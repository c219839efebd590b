#include "app/Connections.hpp"

#include "app/ads/AdLinkGate.hpp"
#include "app/audio/AudioController.hpp"
#include "app/audio/LocalizedAudioFetch.hpp"
#include "app/audio/VoicePrompts.hpp"
#include "app/catalogue/CataloguePictures.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/localization/LanguageLayout.hpp"
#include "app/localization/LocalizationUI.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/services/MyFCM.hpp"
#include "app/ui/lists/EmptyShelfNote.hpp"
#include "engine/core/Engine.hpp"

namespace wobblo {

void ConnectSubsystems() {
    // Stored documents are found from the first scene on, whichever scene that is, not only once
    // the start-up path has made the file manager.
    LocalDataManager::LocateDownloadedFile = FileManager::LocateStoredFile;

    // A link out of a children's app, from a push promotion or an advertisement, opens only after
    // a grown-up has passed the gate.
    MyFCM::PassParentalGate = [](std::function<void()> passed) { ParentalLockSystem::PassGate(std::move(passed)); };
    AdLinkGate::PassParentalGate = [](std::function<void()> passed, std::function<void()> left, int sortingOrder) {
        ParentalLockSystem::PassGate(std::move(passed), std::move(left), sortingOrder);
    };

    // The configuration fetch delivers documents; the catalogue says which pictures to fetch ahead
    // and the audio layers fetch the voice-over.
    ConfigManager::PicturesToFetch = StoredCataloguePictures;
    ConfigManager::IsConfigStored = CatalogueStore::IsStored;
    ConfigManager::LocalizedAudioFetcher = LocalizedAudioFetch::Fetch;
    LocalizationUI::FetchLocalizedAudio = [](std::function<void()> onSuccess, std::function<void()> onFail) {
        ConfigManager::Instance().FetchLocalizedAudio(std::move(onSuccess), std::move(onFail), nullptr);
    };

    EmptyShelfNote::SayHint = [](const std::string& tag) { VoicePrompts::Say(tag); };
    ColoringSeams::TriggerAudio = [](const std::string& tag) { AudioController::Trigger(tag); };
    ColoringSeams::StopAudio = [](const std::string& tag) { AudioController::Stop(tag); };
    ColoringSeams::FetchLocalizedAudio = [](std::function<void()> onSuccess, std::function<void()> onFail) {
        ConfigManager::Instance().FetchLocalizedAudio(std::move(onSuccess), std::move(onFail), nullptr);
    };

    // The screens follow the current language's fonts and reading direction.
    if (engine::Engine::HasCurrent()) FollowCurrentLanguage(engine::Engine::Current());

    ColoringSeams::AddToDrawCount = [] { AnalyticsManager::Instance().AddToDrawCount(); };
    ColoringSeams::LogDrawingCategory = [](const std::string& category) {
        AnalyticsManager::Instance().LogDrawingCategory(category);
    };
    ColoringSeams::IncrementDrawingCount = [](const std::string& uid) {
        AnalyticsManager::Instance().IncrementDrawingCount(uid);
    };
    ColoringSeams::LogPaintingTool = [](const std::string& tool) { AnalyticsManager::Instance().LogPaintingTool(tool); };
    ColoringSeams::LogCustomEvent = [](const std::string& name, const std::string& key, const std::string& value) {
        AnalyticsManager::Instance().LogCustomEvent(name, key, value);
    };
}

}  // namespace wobblo
