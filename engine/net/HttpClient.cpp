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
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"

namespace engine {
namespace {

constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

struct CaBundle {
    std::string extraFile;
    std::filesystem::file_time_type extraTime;
    std::shared_ptr<const std::string> pem;
};

struct ClientState {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> active;
    HttpOptions options;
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
    pem += "\n";
    pem += *extra;
    cache = {extraFile, time, std::make_shared<const std::string>(std::move(pem))};
    return cache.pem;
}

std::shared_ptr<curl_slist> ConnectToList(const std::vector<std::string>& rules) {
    ClientState& state = State();
    if (rules.empty()) return nullptr;
    if (state.connectTo && state.connectToRules == rules) return state.connectTo;
    curl_slist* list = nullptr;
    for (const std::string& rule : rules) list = curl_slist_append(list, rule.c_str());
    state.connectToRules = rules;
    state.connectTo = std::shared_ptr<curl_slist>(list, curl_slist_free_all);
    return state.connectTo;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi() {
    ClientState& state = State();
    if (state.multi == nullptr) {
        GlobalInit();
        state.multi = curl_multi_init();
        curl_multi_setopt(state.multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    }
    curl_multi_setopt(state.multi, CURLMOPT_MAX_HOST_CONNECTIONS, state.options.maxHostConnections);
    return state.multi;
}

void DropEverything();

void InstallOnCurrentEngine() {
    if (!Engine::HasCurrent()) return;
    ClientState& state = State();
    Engine& engine = Engine::Current();
    if (state.installedOn == &engine) return;
    static const bool resetRegistered = [] {
        // Resets run for every engine that goes; only the one the transfers live on takes them along.
        Engine::OnEngineReset([] {
            if (!Engine::HasCurrent()) return;
            Engine* going = &Engine::Current();
            std::erase(State().hooked, going);
            if (going == State().installedOn) DropEverything();
        });
        return true;
    }();
    (void)resetRegistered;
    state.installedOn = &engine;
    if (std::find(state.hooked.begin(), state.hooked.end(), &engine) != state.hooked.end()) return;
    state.hooked.push_back(&engine);
    // Early in the frame, so that frame tasks waiting for a download resume in the same frame.
    engine.AddSystem(FramePhase::EarlyUpdate, [owner = &engine] {
        if (State().installedOn == owner) HttpClient::Poll();
    });
}

void ReleaseEasy(void*& easy) {
    if (easy == nullptr) return;
    curl_multi_remove_handle(State().multi, easy);
    curl_easy_cleanup(easy);
    easy = nullptr;
}

void Forget(const HttpRequest& request) {
    auto& active = State().active;
    std::erase_if(active, [&request](const auto& r) { return r.get() == &request; });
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
    if (state.multi != nullptr) curl_multi_cleanup(state.multi);
    state.multi = nullptr;
    state.installedOn = nullptr;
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
void HttpClient::SetOptions(const HttpOptions& options) { State().options = options; }
std::size_t HttpClient::ActiveCount() { return State().active.size(); }
std::string HttpClient::UserAgent() { return "wobblo/" + Application::Version(); }

std::shared_ptr<const std::string> HttpClient::TrustedRootsWith(const std::string& extraFile, std::string& error) {
    return CaBundleWith(extraFile, error);
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    ClientState& state = State();
    InstallOnCurrentEngine();
    state.active.push_back(request);

    std::string error;
    std::shared_ptr<const std::string> bundle;
    if (std::string extra = Settings::GetString("ca_file"); !extra.empty()) {
        bundle = CaBundleWith(extra, error);
    }
    CURL* easy = error.empty() ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        // Failures to start complete in the next Poll, like every other outcome.
        request->_failure = error.empty() ? "cannot create a transfer" : error;
        return;
    }
    const HttpOptions& o = state.options;
    curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->_errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    // Waits for a connection that may multiplex rather than opening one per transfer.
    curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedLimit);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, UserAgent().c_str());
    // Documents are served gzipped when the server has them so (a published tree keeps a .gz copy
    // beside each); curl unpacks the body before it reaches OnBody, so limits count what we keep.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    if (auto connectTo = ConnectToList(o.connectTo)) {
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo.get());
        request->_connectTo = std::move(connectTo);
    }
    if (bundle) {
        curl_blob blob{const_cast<char*>(bundle->data()), bundle->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        request->_caBundle = std::move(bundle);
    }
    if (CURLMcode code = curl_multi_add_handle(Multi(), easy); code != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->_failure = curl_multi_strerror(code);
        return;
    }
    request->_easy = easy;
}

void HttpClient::Stop(HttpRequest& request) {
    ReleaseEasy(request._easy);
    Forget(request);
}

void HttpClient::Poll() {
    ClientState& state = State();
    if (state.active.empty()) return;

    if (state.multi != nullptr) {
        int running = 0;
        curl_multi_perform(state.multi, &running);
    }

    // Completion runs listeners that may send or cancel requests, so the finished ones are
    // collected first and the list is not walked while it changes.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, CURLcode>> finished;
    for (const auto& request : state.active) {
        if (request->_easy == nullptr) finished.emplace_back(request, CURLE_FAILED_INIT);
    }
    int queued = 0;
    while (CURLMsg* message = state.multi != nullptr ? curl_multi_info_read(state.multi, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = std::find_if(state.active.begin(), state.active.end(),
                                  [easy = message->easy_handle](const auto& r) { return r->_easy == easy; });
        if (found != state.active.end()) finished.emplace_back(*found, message->data.result);
    }

    for (const auto& request : state.active) {
        if (request->_easy == nullptr) continue;
        curl_off_t total = -1;
        curl_easy_getinfo(request->_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        request->UpdateProgress(request->_downloaded,
                                total >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total)) : std::nullopt);
    }

    for (auto& [request, result] : finished) {
        if (request->IsDone()) continue;
        std::string error;
        if (request->_easy != nullptr) {
            CURL* easy = request->_easy;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request->_status);
            long version = 0;
            curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
            request->_httpVersion = version == CURL_HTTP_VERSION_1_0   ? 10
                                    : version == CURL_HTTP_VERSION_1_1 ? 11
                                    : version == CURL_HTTP_VERSION_2_0 ? 20
                                    : version == CURL_HTTP_VERSION_3   ? 30
                                                                       : 0;
            char* effective = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
                request->_effectiveUrl = effective;
            }
            if (result != CURLE_OK) {
                error = !request->_failure.empty()        ? request->_failure
                        : request->_errorText[0] != '\0' ? std::string(request->_errorText)
                                                         : std::string(curl_easy_strerror(result));
            }
            ReleaseEasy(request->_easy);
        } else {
            error = request->_failure;
        }
        Forget(*request);
        request->Settle(std::move(error));
    }
}

void HttpClient::Advance() {
    ClientState& state = State();
    if (state.active.empty() || state.multi == nullptr) return;
    int running = 0;
    curl_multi_perform(state.multi, &running);
}

void HttpClient::WaitForActivity(std::chrono::milliseconds timeout) {
    ClientState& state = State();
    if (state.multi == nullptr || state.active.empty()) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    curl_multi_poll(state.multi, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* request) {
    // Anything but the full count makes libcurl abort the transfer with a write error.
    return static_cast<HttpRequest*>(request)->Receive(data, size * count) ? size * count : 0;
}

}  // namespace engine
