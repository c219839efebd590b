/*
 * Brings the device's content up to date in a chain of fetches: version, main configuration, sub
 * configurations, then pictures. Each step starts the next from its success callback, and an
 * unchanged version skips straight to OnConfigReady. The steps hand data on through the shared
 * save data: the version and the main configuration are put there, and FetchSubConfigs reads its
 * URLs back from it. A failed step reports through a popup whose OK resumes at that step.
 * OnConfigLoaded fires at the very end, once the picture batch has succeeded.
 */
#include "app/content/ConfigManager.hpp"

#include <sstream>

#include "app/content/FileManager.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/ContentServer.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Enumerations.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/Reachability.hpp"

namespace wobblo {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

void Toast(const std::string& text, float seconds) {
    if (UIToastNotification* toast = UIToastNotification::Instance()) toast->TriggerToast(text, seconds);
}

// "http://127.0.0.1:47811" of "http://127.0.0.1:47811/zp/x.json"; empty for no scheme.
std::string_view OriginOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    // The search starts behind "://" so that its own slashes do not end the origin. A URL with no
    // path has no further slash and is returned whole.
    return url.substr(0, url.find('/', scheme + 3));
}

bool IsLoopback(std::string_view origin) {
    std::string_view host = origin.substr(origin.find("://") + 3);
    if (host.starts_with("[::1]")) return true;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.starts_with("127.");
}

// Stream formatting keeps the log short: 1.5 stays "1.5", where std::to_string would write
// "1.500000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The stage indexes the table unchecked, so it has to be 0, 1 or 2.
const char* StageMethod(int stage) {
    static const char* names[] = {"@FetchVersion", "@FetchMainConfig", "@FetchSubConfigs"};
    return names[stage];
}

}  // namespace

// The fetches below pass this object to FileManager along with their callbacks; here it is
// withdrawn by the same pointer.
void ConfigManager::OnDestroy() { FileManager::RemoveReference(this, nullptr); }

// Resumes at the stage that failed instead of starting over. After a failure in the sub
// configurations, for example, the main configuration already in the save data is used again.
void ConfigManager::Retry(Stage stage) {
    switch (stage) {
        case Stage::Version: FetchVersion(); break;
        case Stage::Main: FetchMainConfig(); break;
        case Stage::Sub: FetchSubConfigs(); break;
    }
}

// Being offline adds a toast and changes the popup's text, but the way on is the same: the stage
// is tried again when the popup is answered, not on a timer.
void ConfigManager::ReportFailure(Stage retry) {
    std::string text = "Oops!, There seems to be an issue....";
    if (!engine::Reachability::IsReachable()) {
        Toast("Check Your Connection!", 5);
        text = "You are offline.Check your internet connection to continue";
    }
    engine::Ref<ConfigManager> self(this);
    if (UIPopupBox* box = UIPopupBox::Instance()) {
        box->SetDataOk(text, [self, retry] {
            if (self) self->Retry(retry);
        }, EDialogBoxSizes::Medium_Landscape, false);
    }
}

void ConfigManager::FetchVersion() {
    Log::Debug("Fetching Version...");
    try {
        const std::string url = EnumeratorExtensions::GetDescription(EEndPoints::VersionEndPoint);
        // The cached copy goes first, so that the comparison below is made with a freshly fetched
        // version and not with the one kept from last time.
        FileManager::RemoveFile(url);
        engine::Ref<ConfigManager> self(this);
        FileManager::Instance().GetData(
            [self](const std::optional<DataList>& texts) {
                if (!self) return;
                Log::Debug("Fetched Version...");
                std::optional<ConfigInfo> info;
                // The batch, its first entry or the entry's text may each be missing. All of
                // these, like a text that does not parse, leave info empty and are handled as a
                // failed fetch.
                if (texts && !texts->empty() && (*texts)[0]) info = ConfigInfo::Parse(*(*texts)[0]);
                if (!info) {
                    Log::Error("The version file is not a version record");
                    self->OnVersionFailed();
                    return;
                }
                LocalSaveData& save = LocalDataManager::SaveData();
                Log::Debug("Current: " + FloatText(info->ver) + ", Previous: " + FloatText(save.ConfigVersion));
                const std::string catalogueName = "ColoringBookData";
                // IsConfigStored answers when it is set; otherwise the catalogue counts as stored
                // when its text exists and is not empty.
                const bool catalogue = IsConfigStored ? IsConfigStored(catalogueName) : [&catalogueName] {
                    const auto text = LocalDataManager::GetConfigJson(catalogueName);
                    return text && !text->empty();
                }();
                const bool elsewhere = NamesAnotherLocalServer(save.MainConfigData, ContentServer::Origin());
                if (elsewhere) Log::Warning("The stored configuration names another local server; it is fetched again");
                // The stored content is used only when all three conditions hold. The versions are
                // compared for equality, so a server that goes back from 3 to 2 also causes a full
                // fetch.
                if (info->ver == save.ConfigVersion && catalogue && !elsewhere) {
                    self->OnConfigReady();
                    return;
                }
                // An update cut off after its version was stored left no catalogue: fetch it all again.
                if (info->ver == save.ConfigVersion) Log::Warning("The stored configuration is incomplete");
                // This changes the save data in memory; OnConfigReady calls Save once the sub
                // configurations have arrived.
                save.ConfigVersion = info->ver;
                self->FetchMainConfig();
            },
            this, [self] {
                if (self) self->OnVersionFailed();
            },
            [](float progress) { ProgressCounter.Invoke(progress); }, true, {url});
    } catch (const std::exception& e) {
        Log::Error(std::string("Caught Exception ") + StageMethod(0) + " Exception Msg: " + e.what());
        Log::Error("Couldn't Fetch Version");
        // An exception leads to the popup even when a stored version exists, unlike a failed
        // download, which goes through OnVersionFailed.
        ReportFailure(Stage::Version);
    }
}

// Falls back on the content already stored, which lets the app start offline. A version of 0 means
// there is nothing to fall back on: with 1.2 stored the start goes on, with 0 the popup asks for
// another try.
void ConfigManager::OnVersionFailed() {
    const float stored = LocalDataManager::SaveData().ConfigVersion;
    Log::Debug("LocalDataManager.SaveData.ConfigVersion : " + FloatText(stored));
    if (stored != 0) {
        OnConfigReady();
    } else {
        ReportFailure(Stage::Version);
    }
}

void ConfigManager::FetchMainConfig() {
    Log::Debug("Fetching Main Config");
    try {
        // Every cached document goes, so that no sub configuration of the older content is mixed
        // with the new ones. Until the new ones arrive there is no catalogue in the cache, a state
        // the check in FetchVersion recognises on a later start.
        FileManager::RemoveFolder(EFileType::Data);
        const std::string url = EnumeratorExtensions::GetDescription(EEndPoints::ConfigEndPoint);
        engine::Ref<ConfigManager> self(this);
        FileManager::Instance().GetData(
            [self](const std::optional<DataList>& texts) {
                if (!self) return;
                Json main;
                // With exceptions turned off, a broken text gives a discarded value instead of
                // throwing. A missing text leaves main null, and the object test below turns that
                // away too.
                if (texts && !texts->empty() && (*texts)[0]) main = Json::parse(*(*texts)[0], nullptr, false);
                if (main.is_discarded() || !main.is_object()) {
                    Log::Error("The main configuration is not a JSON object");
                    Log::Error("Couldn't Fetch Main Config");
                    self->ReportFailure(Stage::Main);
                    return;
                }
                Log::Debug("Fetched Main Config");
                // This has to be stored before the next call, which takes its URLs from the save
                // data and not from an argument.
                LocalDataManager::SaveData().MainConfigData = std::move(main);
                self->FetchSubConfigs();
            },
            this,
            [self] {
                if (!self) return;
                Log::Error("Couldn't Fetch Main Config");
                self->ReportFailure(Stage::Main);
            },
            [](float progress) { ProgressCounter.Invoke(progress); }, true, {url});
    } catch (const std::exception& e) {
        Log::Error(std::string("Caught Exception ") + StageMethod(1) + " Exception Msg: " + e.what());
        Log::Error("Couldn't Fetch Main Config");
        ReportFailure(Stage::Main);
    }
}

void ConfigManager::FetchSubConfigs() {
    Log::Debug("Fetching Sub Configs");
    try {
        std::vector<std::string> urls;
        for (const auto& [name, value] : LocalDataManager::SaveData().MainConfigData.items()) {
            // Taking the string itself leaves out the quotes that dump would put around it. A
            // value of another type joins the batch as its JSON text, so 5 becomes "5".
            urls.push_back(value.is_string() ? value.get<std::string>() : value.dump());
        }
        engine::Ref<ConfigManager> self(this);
        FileManager::Instance().GetData(
            [self](const std::optional<DataList>&) {
                // The texts are not looked at; what counts here is that the batch succeeded.
                if (!self) return;
                Log::Debug("Fetched Sub Configs");
                self->OnConfigReady();
            },
            this,
            [self] {
                if (!self) return;
                Log::Error("Couldn't Fetch Sub Configs");
                self->ReportFailure(Stage::Sub);
            },
            [](float progress) { ProgressCounter.Invoke(progress); }, true, urls);
    } catch (const std::exception& e) {
        Log::Error(std::string("Caught Exception ") + StageMethod(2) + " Exception Msg: " + e.what());
        Log::Error("Couldn't Fetch Sub Configs");
        ReportFailure(Stage::Sub);
    }
}

// Reached when the version is unchanged, when it cannot be fetched but older content is stored,
// when the sub configurations arrive, and again from the picture popup. It can therefore run
// several times in one run, and so can the listeners of its event. The text table is reset before
// the event, so that listeners read the new texts.
void ConfigManager::OnConfigReady() {
    Log::Debug("OnConfigReady");
    LocalDataManager::Save();
    // The table may have arrived in this run; texts read it afresh.
    LocalizedText::ResetData();
    OnLocalizationTextLoaded.Invoke();
    // A child who chose another language than English hears it from the start, not only after
    // the next change of language or sound: its clips come now (from the cache when on the device).
    if (LocalDataManager::SaveData().CurrentLanguage != "English") FetchLocalizedAudio(nullptr, nullptr, nullptr);
    DownloadAllImages();
}

bool ConfigManager::NamesAnotherLocalServer(const Json& mainConfig, std::string_view origin) {
    if (!mainConfig.is_object()) return false;
    for (const auto& [name, value] : mainConfig.items()) {
        if (!value.is_string()) continue;
        // The view points into the string held by the JSON value, hence get_ref: a copy made by
        // get would be gone at the end of this statement.
        const std::string_view stored = OriginOf(value.get_ref<const std::string&>());
        // The empty test must stay first, since IsLoopback needs an origin with a scheme.
        if (!stored.empty() && IsLoopback(stored) && stored != origin) return true;
    }
    return false;
}

// The work belongs to LocalizedAudioFetcher, which receives the callbacks by move. When none is
// set, the call ends at once as a failure, through both the shared event and the caller's own
// callback.
void ConfigManager::FetchLocalizedAudio(std::function<void()> OnAudioFetchSuccess, std::function<void()> OnAudioFetchFail,
                                        std::function<void(float)> Progress) {
    if (LocalizedAudioFetcher) {
        LocalizedAudioFetcher(this, std::move(OnAudioFetchSuccess), std::move(OnAudioFetchFail), std::move(Progress));
        return;
    }
    Log::Error("No voice-over fetch is connected");
    OnAudioCacheFail.Invoke();
    DelegatesExtensions::SafeInvoke(OnAudioFetchFail);
}

void ConfigManager::DownloadAllImages() {
    // Without a PicturesToFetch hook the list is empty, yet the batch is still requested, because
    // OnConfigLoaded is raised from its success callback.
    std::vector<std::string> pictures = PicturesToFetch ? PicturesToFetch() : std::vector<std::string>{};
    Toast(LocalizedOr("OnDownloadData", "Loading coloring pages..."), 5);
    engine::Ref<ConfigManager> self(this);
    FileManager::Instance().GetImage(
        [](const std::optional<ImageList>&) {
            Log::Debug("Batch Download Success");
            OnConfigLoaded.Invoke();
        },
        this,
        [self] {
            Log::Debug("Batch Download Failed");
            Toast(LocalizedOr("OnDownloadDataFailure", "Download Failure, Try Again..."), 5);
            if (UIPopupBox* box = UIPopupBox::Instance()) {
                // OK goes back to OnConfigReady and not just to the pictures, so saving, the text
                // reset and the voice-over fetch are repeated as well.
                box->SetDataOk("Oops!, There seems to be an issue....", [self] {
                    if (self) self->OnConfigReady();
                }, EDialogBoxSizes::Medium_Landscape, false);
            }
        },
        [](float progress) {
            // The splash's bar while the splash is up; a fetch from another first scene (an example
            // scene on a fresh data folder) brings no splash up over it.
            for (UISplashLoader* splash : engine::Engine::Current().FindObjectsByType<UISplashLoader>())
                splash->SetLoadingProgress(progress);
        },
        false, pictures);
}

}  // namespace wobblo
