/*
 * Moves HTTP transfers on one thread through libcurl's multi interface. Start() and Stop() only
 * queue a request and wake the loop; Run() takes the queues, adds transfers up to their limit,
 * lets libcurl deliver data through OnBody() and passes each finished one to End(). From there a
 * complete file download goes to _store, and other requests that were not cancelled go straight to
 * HandOver(), whose list TakeFinished() empties. _running keeps requests alive while libcurl holds
 * raw pointers into them.
 */
#include "engine/net/TransferThread.hpp"

#include <curl/curl.h>

#include <utility>

namespace engine {
namespace {

// Gives the major version times ten plus the minor one, so HTTP/1.1 is 11 and HTTP/3 is 30.
// Anything else, such as no version known, is 0.
int VersionNumber(long version) {
    return version == CURL_HTTP_VERSION_1_0   ? 10
           : version == CURL_HTTP_VERSION_1_1 ? 11
           : version == CURL_HTTP_VERSION_2_0 ? 20
           : version == CURL_HTTP_VERSION_3   ? 30
                                              : 0;
}

}  // namespace

TransferThread& TransferThread::Instance() {
    static TransferThread thread;
    return thread;
}

// _store gets HandOver() as its callback, so it is built after the finished list that fills. The
// thread starts last, because Run() uses _multi at once.
TransferThread::TransferThread() : _store([this](std::shared_ptr<HttpRequest> request) { HandOver(std::move(request)); }) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    curl_multi_setopt(_multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    _thread = std::thread([this] { Run(); });
}

TransferThread::~TransferThread() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    // Without the wakeup the loop could sleep in its poll for up to a second. Run() returns
    // without ending its transfers, so they are taken down here, after the join, when no lock is
    // needed. Each handle must leave _multi before it is cleaned up, and _multi goes last.
    curl_multi_wakeup(_multi);
    _thread.join();
    for (auto& [request, owner] : _running) {
        curl_multi_remove_handle(_multi, request->_easy);
        curl_easy_cleanup(request->_easy);
        request->_easy = nullptr;
    }
    _running.clear();
    for (void* easy : _spareHandles) curl_easy_cleanup(easy);
    curl_multi_cleanup(_multi);
}

void TransferThread::Start(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard lock(_mutex);
        _starting.push_back(std::move(request));
    }
    curl_multi_wakeup(_multi);
}

void TransferThread::Stop(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard lock(_mutex);
        _stopping.push_back(std::move(request));
    }
    curl_multi_wakeup(_multi);
}

void TransferThread::CloseConnections(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    _closeConnections = true;
    curl_multi_wakeup(_multi);
    _connectionsClosed.wait_for(lock, timeout, [this] { return !_closeConnections; });
    // After a timeout this withdraws the wish, so the loop does not renew the multi handle once
    // nobody waits.
    _closeConnections = false;
}

std::vector<std::shared_ptr<HttpRequest>> TransferThread::TakeFinished() {
    std::lock_guard lock(_finishedMutex);
    return std::exchange(_finished, {});
}

void TransferThread::WaitForFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_finishedMutex);
    if (!_finished.empty()) {
        // Unlocked before sleeping, or HandOver() would block its thread for the whole timeout.
        lock.unlock();
        std::this_thread::sleep_for(timeout);
        return;
    }
    _finishedChanged.wait_for(lock, timeout, [this] { return !_finished.empty(); });
}

void TransferThread::HandOver(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard lock(_finishedMutex);
        _finished.push_back(std::move(request));
    }
    _finishedChanged.notify_all();
}

void TransferThread::Run() {
    std::vector<std::shared_ptr<HttpRequest>> starting;
    std::vector<std::shared_ptr<HttpRequest>> stopping;
    for (;;) {
        bool closeConnections = false;
        {
            std::lock_guard lock(_mutex);
            if (_stop) return;
            starting.swap(_starting);
            stopping.swap(_stopping);
            closeConnections = _closeConnections;
        }
        // Started before stopped: a request cancelled right after its Send() is then taken out
        // again at once.
        for (auto& request : starting) Begin(std::move(request));
        for (const auto& request : stopping) {
            auto found = _running.find(request.get());
            // Not running means it already ended or still sits in _waiting, where BeginWaiting()
            // drops it by its _cancelled flag.
            if (found == _running.end()) continue;
            Recycle(request->_easy);
            request->_easy = nullptr;
            _running.erase(found);
        }
        starting.clear();
        stopping.clear();
        if (closeConnections && _running.empty()) {
            // Only while the caller still waits (it gave up otherwise), so that nothing on the
            // main thread wakes the old handle meanwhile.
            std::lock_guard lock(_mutex);
            if (_closeConnections) {
                RenewMulti();
                _closeConnections = false;
                _connectionsClosed.notify_all();
            }
        }

        int running = 0;
        curl_multi_perform(_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* request = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            // The result is passed by value because End() removes the handle from _multi, after
            // which the message is no longer valid.
            End(reinterpret_cast<HttpRequest*>(request), message->data.result);
        }
        // Ended transfers have freed places. The poll does not hold up a newly added handle, since
        // libcurl gives it an immediate timeout, and a wakeup sent before the poll began still
        // ends it.
        BeginWaiting();
        curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
}

void TransferThread::Begin(std::shared_ptr<HttpRequest> request) {
    _waiting.push_back(std::move(request));
    BeginWaiting();
}

void TransferThread::BeginWaiting() {
    // First in, first out, each judged by its own limit. With maxTransfers 2 and two running, a
    // third waits until one leaves _running, and all behind it wait too.
    while (!_waiting.empty() && _running.size() < _waiting.front()->_setup->options.maxTransfers) {
        std::shared_ptr<HttpRequest> next = std::move(_waiting.front());
        _waiting.pop_front();
        bool cancelled = false;
        {
            std::lock_guard lock(next->_lock);
            cancelled = next->_cancelled;
        }
        if (!cancelled) AddTransfer(next);
    }
}

void TransferThread::Recycle(void* easy) {
    curl_multi_remove_handle(_multi, easy);
    if (_spareHandles.size() >= 64) {
        curl_easy_cleanup(easy);
        return;
    }
    // Clears the pointers into the old request, such as its error buffer and CA data, before that
    // request may be freed. Open connections belong to _multi and stay for reuse.
    curl_easy_reset(easy);
    _spareHandles.push_back(easy);
}

// Needs _running empty, since transfers cannot outlive the old handle, and _mutex held by the
// caller. Options belong to the handle, so they are set again.
void TransferThread::RenewMulti() {
    for (void* easy : _spareHandles) curl_easy_cleanup(easy);
    _spareHandles.clear();
    curl_multi_cleanup(_multi);
    _multi = curl_multi_init();
    curl_multi_setopt(_multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
}

void TransferThread::AddTransfer(const std::shared_ptr<HttpRequest>& request) {
    CURL* easy = nullptr;
    if (!_spareHandles.empty()) {
        easy = _spareHandles.back();
        _spareHandles.pop_back();
    } else {
        easy = curl_easy_init();
    }
    if (easy == nullptr) {
        request->_outcome.error = "cannot create a transfer";
        HandOver(request);
        return;
    }
    const HttpOptions& o = request->_setup->options;
    curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->_errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited as well, so a server cannot send a transfer on to a file address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    // Waits for a connection that may multiplex rather than opening one per transfer.
    curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    // No total time is set: a slow transfer is given up once it stays below lowSpeedLimit bytes
    // per second for lowSpeedTime.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedLimit);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request->_setup->userAgent.c_str());
    // Documents are served gzipped when the server has them so (a published tree keeps a .gz copy
    // beside each); curl unpacks the body before it reaches OnBody, so limits count what we keep.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    if (request->_connectTo)
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, static_cast<const curl_slist*>(request->_connectTo.get()));
    if (request->_caBundle) {
        const std::string& pem = *request->_caBundle;
        // libcurl reads the certificates from the request's own string, which must therefore stay
        // unchanged until the handle is reset.
        curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A setting of the shared multi handle, so the value of the request added last holds for all.
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, o.maxHostConnections);
    if (CURLMcode code = curl_multi_add_handle(_multi, easy); code != CURLM_OK) {
        // The handle never joined _multi, so there is nothing to remove. It came from the spares
        // or was made when there were none, so the limit of 64 still holds.
        curl_easy_reset(easy);
        _spareHandles.push_back(easy);
        request->_outcome.error = curl_multi_strerror(code);
        HandOver(request);
        return;
    }
    request->_easy = easy;
    _running.emplace(request.get(), request);
}

void TransferThread::End(HttpRequest* ended, int code) {
    auto found = _running.find(ended);
    if (found == _running.end()) return;
    std::shared_ptr<HttpRequest> request = std::move(found->second);
    _running.erase(found);
    const auto result = static_cast<CURLcode>(code);
    CURL* easy = request->_easy;
    HttpRequest::Outcome& outcome = request->_outcome;
    // Everything asked of the handle must come before Recycle(), which wipes or frees it. The
    // effective URL is copied because its text belongs to the handle.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    long version = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
    outcome.httpVersion = VersionNumber(version);
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
        outcome.effectiveUrl = effective;
    if (result != CURLE_OK) {
        // The request's own reason comes first, because libcurl reports a body refused in OnBody()
        // only as a write error.
        outcome.error = !request->_failure.empty()        ? request->_failure
                        : request->_errorText[0] != '\0' ? std::string(request->_errorText)
                                                         : std::string(curl_easy_strerror(result));
    }
    Recycle(easy);
    request->_easy = nullptr;

    // A 404 that arrived completely has no error but does not count as whole: its file is
    // discarded and it is handed over with status 404.
    const bool whole = outcome.error.empty() && outcome.status >= 200 && outcome.status <= 299;
    {
        std::lock_guard lock(request->_lock);
        // The main thread already ended a cancelled request.
        if (request->_cancelled) {
            request->DiscardFile();
            return;
        }
        if (whole && request->_destination) {
            // Set under the same lock as the cancel check, so another thread that takes _lock
            // cannot get in between.
            request->_awaitingStore = true;
        } else {
            request->DiscardFile();
        }
    }
    if (whole && request->_destination) {
        _store.Add(std::move(request));
    } else {
        HandOver(std::move(request));
    }
}

std::size_t TransferThread::OnBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* request = static_cast<HttpRequest*>(target);
    // A negative total means not known yet. Without a Content-Length it stays negative and is
    // asked for again with the next piece.
    if (request->_total.load(std::memory_order_relaxed) < 0 && request->_easy != nullptr) {
        curl_off_t total = -1;
        curl_easy_getinfo(static_cast<CURL*>(request->_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (total >= 0) request->_total.store(total, std::memory_order_relaxed);
    }
    // Anything but the full count makes libcurl abort the transfer with a write error.
    return request->Receive(data, size * count) ? size * count : 0;
}

}  // namespace engine
