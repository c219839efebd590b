/*
 * Holds one set of remote values for the whole process and answers typed reads from it. Start
 * fills the values from the cache file, then sends one HTTP request; OnFetched swaps in the
 * fetched document, rewrites the cache when needed and raises the updated event. Reads use
 * whatever values are there at that moment and pass complaints to Report. A generation number,
 * raised by Start and Reset, ties a finished request to the Start that sent it.
 */
#include "engine/services/RemoteSettings.hpp"

#include <memory>
#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace engine {
namespace {

struct State {
    RemoteSettingsValues values;
    std::filesystem::path cacheFile;
    // What the cache file held when this run last read or wrote it, and its stamp then: the
    // fetched text is the same on most starts and is then not written again.
    std::string cachedText;
    std::optional<FileStamp> cachedStamp;
    std::shared_ptr<HttpRequest> request;
    bool synchronised = false;
    std::set<std::string, std::less<>> reportedKeys;
    Event<> updated;
    // Tells a finished request of an earlier Start from the current one.
    unsigned generation = 0;
};

// The initialiser of `watching` runs once, on the first call, so the reset hook is registered a
// single time however often the state is asked for.
State& TheState() {
    static State state;
    static const bool watching = [] {
        Engine::OnEngineReset([] { RemoteSettings::Reset(); });
        return true;
    }();
    (void)watching;
    return state;
}

// An empty problem logs nothing. The insert into `reportedKeys` succeeds once per key; OnFetched
// empties the set, so a key still of the wrong kind in a new document is logged again.
void Report(std::string_view key, const std::string& problem) {
    if (problem.empty()) return;
    State& state = TheState();
    if (!state.reportedKeys.emplace(key).second) return;
    Log::Warning(problem + "; the default is used");
}

void OnFetched(HttpRequest& request, unsigned generation) {
    State& state = TheState();
    if (generation != state.generation) return;
    const std::string source = state.values.Count() > 0 ? "the cached values" : "the defaults";
    if (request.HasFailed()) {
        Log::Warning("Remote settings could not be fetched from " + request.Url() + " (" + request.GetError() +
                     "); " + source + " stay");
        return;
    }
    const std::string text = request.Text();
    std::optional<RemoteSettingsValues> values = RemoteSettingsValues::Parse(text);
    if (!values) {
        Log::Warning("Remote settings from " + request.Url() + " are not a JSON object; " + source + " stay");
        return;
    }
    state.values = std::move(*values);
    state.synchronised = true;
    state.reportedKeys.clear();
    if (!state.cacheFile.empty()) {
        std::error_code error;
        // The write is skipped only when the text is the same and the file still carries the stamp
        // kept with it; a file replaced or deleted meanwhile is written again. The stamp is tested
        // for presence first, as two empty optionals compare equal.
        const bool cached = state.cachedStamp && text == state.cachedText &&
                            FileStamp::Of(state.cacheFile) == state.cachedStamp;
        if (!cached) {
            std::filesystem::create_directories(state.cacheFile.parent_path(), error);
            if (AtomicFile::Write(state.cacheFile, text)) {
                state.cachedText = text;
                state.cachedStamp = FileStamp::Of(state.cacheFile);
            } else {
                Log::Warning("Remote settings could not be cached in " + state.cacheFile.string());
            }
        }
    }
    Log::Debug("Remote settings values synchronised (" + std::to_string(state.values.Count()) + " values)");
    // Comes last so that listeners read the new values and see IsSynchronised() as true.
    state.updated.Invoke();
}

}  // namespace

void RemoteSettings::Start(std::string url, std::filesystem::path cacheFile) {
    State& state = TheState();
    // The new generation first: cancelling the old request completes it at once.
    const unsigned generation = ++state.generation;
    if (state.request) state.request->Cancel();
    state.request.reset();
    state.cacheFile = std::move(cacheFile);
    state.synchronised = false;
    state.cachedText.clear();
    state.cachedStamp.reset();
    if (!state.cacheFile.empty()) {
        // Taken before the read: if the file is replaced in between, the older stamp no longer
        // matches and the fetch writes the cache again. Taken afterwards, it could pair old text
        // with the new file and wrongly skip that write.
        std::optional<FileStamp> stamp = FileStamp::Of(state.cacheFile);
        if (auto bytes = AtomicFile::Read(state.cacheFile)) {
            state.cachedText.assign(bytes->begin(), bytes->end());
            state.cachedStamp = stamp;
            auto cached = RemoteSettingsValues::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            // Without a usable cache, the values of an earlier Start stay.
            if (cached) state.values = std::move(*cached);
            else Log::Warning("Remote settings cache " + state.cacheFile.string() + " is not a JSON object; ignored");
        }
    }
    if (url.empty()) return;
    state.request = HttpRequest::Create(std::move(url));
    // Added before Send() so that no completion is missed; the number is captured by value and
    // keeps naming this Start.
    state.request->completed.AddListener(
        [generation](AsyncOperation& operation) { OnFetched(static_cast<HttpRequest&>(operation), generation); });
    state.request->Send();
}

bool RemoteSettings::GetBool(std::string_view key, bool fallback) {
    std::string problem;
    const bool value = TheState().values.GetBool(key, fallback, &problem);
    Report(key, problem);
    return value;
}

long long RemoteSettings::GetInt(std::string_view key, long long fallback) {
    std::string problem;
    const long long value = TheState().values.GetInt(key, fallback, &problem);
    Report(key, problem);
    return value;
}

double RemoteSettings::GetFloat(std::string_view key, double fallback) {
    std::string problem;
    const double value = TheState().values.GetFloat(key, fallback, &problem);
    Report(key, problem);
    return value;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) {
    std::string problem;
    std::string value = TheState().values.GetString(key, fallback, &problem);
    Report(key, problem);
    return value;
}

bool RemoteSettings::HasKey(std::string_view key) { return TheState().values.Has(key); }

bool RemoteSettings::IsSynchronised() { return TheState().synchronised; }

Event<>& RemoteSettings::Updated() { return TheState().updated; }

void RemoteSettings::Reset() {
    State& state = TheState();
    state.request.reset();
    state.values = {};
    state.cacheFile.clear();
    state.cachedText.clear();
    state.cachedStamp.reset();
    state.synchronised = false;
    state.reportedKeys.clear();
    state.updated.RemoveAllListeners();
    // Raised, not zeroed, because the dropped request is not cancelled here and may still finish:
    // sent as 1, it meets 2 and OnFetched ignores it, and the next Start uses 3.
    ++state.generation;
}

}  // namespace engine
