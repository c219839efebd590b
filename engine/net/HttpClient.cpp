#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/net/TransferThread.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"

namespace engine {
namespace {

// Used only when libcurl reports no default bundle path of its own.
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

// The path and modification time are the key under which `pem` was built; `pem` is null until the
// first build.
struct CaBundle {
    std::string extraFile;
    std::filesystem::file_time_type extraTime;
    std::shared_ptr<const std::string> pem;
};

struct ClientState {
    // Sent and not yet done; each knows its place (HttpRequest::_activeIndex).
    std::vector<std::shared_ptr<HttpRequest>> active;
    // Requests that could not be set up, settled in the next Poll like every other outcome.
    std::vector<std::shared_ptr<HttpRequest>> failedToStart;
    HttpOptions options;
    // What the transfers sent under these options are made with; made again when they change.
    std::shared_ptr<const TransferSetup> setup;
    // The engine whose frames move the transfers, and every engine that has the hook.
    Engine* installedOn = nullptr;
    std::vector<Engine*> hooked;
    CaBundle ca;
    // The options' connect-to rules as libcurl's list, made again when they change.
    std::vector<std::string> connectToRules;
    std::shared_ptr<curl_slist> connectTo;
};

ClientState& State() {
    static ClientState state;
    return state;
}

// An empty file gives an empty string; nullopt means that it could not be opened or that reading
// failed.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// The system's authorities and the extra one in one PEM text. libcurl takes either a file or a
// blob for the bundle, so adding an authority means handing it both together; the text is kept
// until the extra file changes.
std::shared_ptr<const std::string> CaBundleWith(const std::string& extraFile, std::string& error) {
    CaBundle& cache = State().ca;
    std::error_code ec;
    // Taken before the file is read: if the file changes in between, the stored time is the older
    // one and the next call reads it again. When the time cannot be read, the cache is bypassed.
    auto time = std::filesystem::last_write_time(extraFile, ec);
    if (cache.pem && cache.extraFile == extraFile && !ec && cache.extraTime == time) return cache.pem;

    auto extra = ReadWhole(extraFile);
    if (!extra) {
        error = "cannot read the CA file " + extraFile;
        return nullptr;
    }
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const char* systemFile = info->cainfo != nullptr ? info->cainfo : kSystemBundle;
    std::string pem = ReadWhole(systemFile).value_or("");
    // Keeps the last line of the system bundle and the first line of the extra file apart when the
    // bundle has no final newline.
    pem += "\n";
    pem += *extra;
    // Replaces only the cache's reference; transfers that hold the previous text keep it alive.
    cache = {extraFile, time, std::make_shared<const std::string>(std::move(pem))};
    return cache.pem;
}

std::shared_ptr<curl_slist> ConnectToList(const std::vector<std::string>& rules) {
    ClientState& state = State();
    if (rules.empty()) return nullptr;
    // Equal rules share one list. After a change a new list is built, while running requests keep
    // the old one through their own pointer.
    if (state.connectTo && state.connectToRules == rules) return state.connectTo;
    curl_slist* list = nullptr;
    for (const std::string& rule : rules) list = curl_slist_append(list, rule.c_str());
    state.connectToRules = rules;
    state.connectTo = std::shared_ptr<curl_slist>(list, curl_slist_free_all);
    return state.connectTo;
}

void DropEverything();

// Makes the current engine the one whose frames poll the transfers. If engine A had them and B is
// current now, they move to B; A's system stays but does nothing, because it compares its owner
// with `installedOn`. Without an engine nothing is installed.
void InstallOnCurrentEngine() {
    if (!Engine::HasCurrent()) return;
    ClientState& state = State();
    Engine& engine = Engine::Current();
    if (state.installedOn == &engine) return;
    // The static initialiser registers the reset callback once per process, however often the
    // engine changes.
    static const bool resetRegistered = [] {
        // Resets run for every engine that goes; only the one the transfers live on takes them along.
        Engine::OnEngineReset([] {
            if (!Engine::HasCurrent()) return;
            Engine* going = &Engine::Current();
            // Without this, a later engine at the same address would be taken for one already
            // hooked and would never get its system.
            std::erase(State().hooked, going);
            if (going == State().installedOn) DropEverything();
        });
        return true;
    }();
    (void)resetRegistered;
    state.installedOn = &engine;
    // An engine that gets the transfers back still has its system; adding another would poll twice
    // a frame.
    if (std::find(state.hooked.begin(), state.hooked.end(), &engine) != state.hooked.end()) return;
    state.hooked.push_back(&engine);
    // Early in the frame, so that frame tasks waiting for a download resume in the same frame.
    engine.AddSystem(FramePhase::EarlyUpdate, [owner = &engine] {
        if (State().installedOn == owner) HttpClient::Poll();
    });
}

}  // namespace

void HttpClient::Remember(const std::shared_ptr<HttpRequest>& request) {
    auto& active = State().active;
    request->_activeIndex = active.size();
    active.push_back(request);
}

// Swaps the last one into its place: tens of thousands end one after the other.
void HttpClient::Forget(const HttpRequest& request) {
    auto& active = State().active;
    const std::size_t index = request._activeIndex;
    if (index >= active.size() || active[index].get() != &request) return;
    if (index + 1 != active.size()) {
        active[index] = std::move(active.back());
        active[index]->_activeIndex = index;
    }
    active.pop_back();
}

namespace {

std::shared_ptr<const TransferSetup> Setup() {
    ClientState& state = State();
    if (!state.setup) state.setup = std::make_shared<const TransferSetup>(TransferSetup{state.options, HttpClient::UserAgent()});
    return state.setup;
}

void DropEverything() {
    ClientState& state = State();
    std::vector<std::shared_ptr<HttpRequest>> dropped = std::move(state.active);
    state.active.clear();
    for (auto& request : dropped) {
        // Whoever listened lived on the engine that is going away.
        request->completed.RemoveAllListeners();
        request->Cancel();
    }
    state.failedToStart.clear();
    state.installedOn = nullptr;
    // The cancelled transfers end on the transfer thread at once; a second is a bound, never a wait.
    TransferThread::Instance().CloseConnections(std::chrono::seconds(1));
}

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
    auto request = HttpRequest::Create(std::move(url));
    request->Send();
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Download(std::string url, std::filesystem::path file) {
    auto request = HttpRequest::Create(std::move(url));
    request->SetDestination(std::move(file));
    request->Send();
    return request;
}

const HttpOptions& HttpClient::Options() { return State().options; }
void HttpClient::SetOptions(const HttpOptions& options) {
    State().options = options;
    State().setup.reset();
}
std::size_t HttpClient::ActiveCount() { return State().active.size(); }
std::string HttpClient::UserAgent() { return "wobblo/" + Application::Version(); }

std::shared_ptr<const std::string> HttpClient::TrustedRootsWith(const std::string& extraFile, std::string& error) {
    return CaBundleWith(extraFile, error);
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    ClientState& state = State();
    InstallOnCurrentEngine();
    Remember(request);

    std::string error;
    if (std::string extra = Settings::GetString("ca_file"); !extra.empty()) {
        request->_caBundle = CaBundleWith(extra, error);
    }
    if (!error.empty()) {
        request->_outcome.error = error;
        state.failedToStart.push_back(request);
        return;
    }
    request->_setup = Setup();
    request->_connectTo = ConnectToList(state.options.connectTo);
    TransferThread::Instance().Start(request);
}

void HttpClient::Stop(HttpRequest& request) {
    Forget(request);
    std::erase_if(State().failedToStart, [&request](const auto& r) { return r.get() == &request; });
    TransferThread::Instance().Stop(request.shared_from_this());
}

void HttpClient::Poll() {
    ClientState& state = State();
    if (state.active.empty()) return;
    // Completion runs listeners that may send or cancel requests, so the finished ones are taken
    // first and the list is not walked while it changes.
    std::vector<std::shared_ptr<HttpRequest>> finished = std::exchange(state.failedToStart, {});
    std::vector<std::shared_ptr<HttpRequest>> transferred = TransferThread::Instance().TakeFinished();
    finished.insert(finished.end(), std::make_move_iterator(transferred.begin()), std::make_move_iterator(transferred.end()));
    for (const auto& request : finished) {
        // Cancelled while its end was on the way.
        if (request->IsDone()) continue;
        Forget(*request);
        request->Settle();
    }
    for (const auto& request : state.active) request->UpdateProgress();
}

void HttpClient::WaitForActivity(std::chrono::milliseconds timeout) {
    if (State().active.empty()) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    TransferThread::Instance().WaitForFinished(timeout);
}

}  // namespace engine
