#include "app/persistence/LocalDataManager.hpp"

#include <future>
#include <memory>

#include "app/core/DocumentLimits.hpp"
#include "app/core/Enumerations.hpp"
#include "app/core/Languages.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/CompactJson.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {
namespace {

struct ManagerState {
    std::unique_ptr<LocalSaveData> live;
    bool firstUseDone = false;
    // The record being written by SaveBeside's worker, until someone waits for it.
    std::future<void> writing;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

const std::string& SaveKeyText() {
    static const std::string key(LocalDataManager::SaveKey);
    return key;
}

}  // namespace

void LocalDataManager::EnsureFirstUse() {
    ManagerState& state = State();
    if (state.firstUseDone) return;
    state.firstUseDone = true;
    // The record belongs to one run; a test that starts another engine starts another run.
    static const bool resetRegistered = [] {
        engine::Engine::OnEngineReset(Forget);
        return true;
    }();
    (void)resetRegistered;
    SaveData().FeedbackData.IncrementAppSession();
    engine::Application::SetNeverSleep(true);
}

LocalSaveData& LocalDataManager::SaveData() {
    EnsureFirstUse();
    ManagerState& state = State();
    if (!state.live) {
        if (auto loaded = Load()) {
            state.live = std::make_unique<LocalSaveData>(std::move(*loaded));
        } else {
            Create();
        }
    }
    return *state.live;
}

std::optional<LocalSaveData> LocalDataManager::Load() {
    EnsureFirstUse();
    WaitForWrite();
    return Utilities::LoadJsonData<LocalSaveData>(SaveKeyText());
}

LocalSaveData& LocalDataManager::Create() {
    EnsureFirstUse();
    ManagerState& state = State();
    state.live = std::make_unique<LocalSaveData>(LocalSaveData::New());
    // A first start speaks the system's language; the language list's choice is kept after that.
    state.live->CurrentLanguage = SystemLanguage();
    engine::Log::Debug("Created New Save Data");
    return *state.live;
}

std::string LocalDataManager::BookAndTake() {
    LocalSaveData& data = SaveData();
    data.SaveSessionTime();
    return CompactJson::Dump(nlohmann::ordered_json(data));
}

void LocalDataManager::WaitForWrite() {
    ManagerState& state = State();
    if (state.writing.valid()) state.writing.get();
}

namespace {

// A write that fails keeps the old checksum entry, so the next load rejects a torn file and
// starts over; nothing is shown to the user.
void Write(const std::string& text) {
    Utilities::SaveJson(text, SaveKeyText());
    engine::Log::Debug("Save Successful");
}

}  // namespace

void LocalDataManager::Save() {
    WaitForWrite();
    Write(BookAndTake());
}

void LocalDataManager::SaveBeside() {
    WaitForWrite();
    State().writing = std::async(std::launch::async, Write, BookAndTake());
}

std::optional<std::string> LocalDataManager::GetConfigJson(const std::string& configName) {
    return GetConfigJson(configName, {});
}

std::optional<std::string> LocalDataManager::ConfigUrl(const std::string& configName) {
    if (configName == MainConfigName) return EnumeratorExtensions::GetDescription(EEndPoints::ConfigEndPoint);
    const nlohmann::ordered_json& config = SaveData().MainConfigData;
    auto found = config.find(configName);
    if (found == config.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void LocalDataManager::PrefetchConfigJson(const std::string& configName) {
    const std::optional<std::string> url = ConfigUrl(configName);
    auto stored = url && LocateDownloadedFile ? LocateDownloadedFile(*url) : std::nullopt;
    if (stored) Utilities::PrefetchJsonData(stored->key, stored->folder, stored->extension);
}

std::optional<std::string> LocalDataManager::GetConfigJson(const std::string& configName,
                                                           const std::function<bool(const std::string&)>& read) {
    const std::optional<std::string> found = ConfigUrl(configName);
    if (!found) return std::nullopt;
    const std::string& url = *found;
    auto stored = LocateDownloadedFile ? LocateDownloadedFile(url) : std::nullopt;
    if (!stored) return std::string();
    DocumentLimits::Findings findings;
    std::optional<std::string> text = Utilities::LoadJsonData(
        stored->key, stored->folder, stored->extension,
        [&findings, &read](std::string& loaded) {
            // A text the reader took as JSON is valid UTF-8 and nested within the limit, which is
            // all the checks would have found; a catalogue's checks cost as much as its reading.
            if (read && loaded.size() <= DocumentLimits::MaxBytes() && read(loaded)) {
                findings = DocumentLimits::Findings{.bytes = loaded.size()};
                return;
            }
            findings = DocumentLimits::Inspect(loaded);
            if (read && findings.verdict == DocumentLimits::Verdict::Accepted) read(loaded);
        });
    // Stored before documents were checked on arrival, or written by hand: one that is refused now
    // counts as not downloaded, so the next start fetches it again instead of failing on it.
    if (text && DocumentLimits::Report(findings, url) != DocumentLimits::Verdict::Accepted) return std::string();
    return text;
}

void LocalDataManager::Forget() {
    // The run ends here: the record it handed to a worker is on disk before anything goes.
    WaitForWrite();
    ManagerState& state = State();
    state.live.reset();
    state.firstUseDone = false;
}

}  // namespace wobblo
