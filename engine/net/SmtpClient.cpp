#include "engine/net/SmtpClient.hpp"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/net/HttpClient.hpp"

namespace engine {

namespace {

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    // Transfers not yet ended, and the signal of the last one ending.
    int running = 0;
    std::condition_variable idle;
};

Workers& AllWorkers() {
    static Workers workers;
    return workers;
}

struct Upload {
    std::string data;
    std::size_t sent = 0;
};

// Raised by AbortAll; a transfer started before the raise stops at its next look.
std::atomic<unsigned> abortGeneration{0};

// Why a transfer was stopped by its own watch, for the outcome's text.
enum class Stop { None, TimedOut, Quitting };

// Watches one transfer in every phase (connect, TLS, login, data, the answer to the data and the
// goodbye): libcurl asks it at least once a second, also while it blocks on an answer.
struct Watch {
    std::chrono::steady_clock::time_point deadline;
    unsigned generation = 0;
    Stop stop = Stop::None;
};

// The transfers' open connections by the abort generation they were opened in. An abort shuts
// them down, so a transfer waiting on its server wakes at once instead of at its next look; the
// lock keeps a number from being shut down after it was closed and given to another file.
struct OpenSockets {
    std::mutex mutex;
    std::map<curl_socket_t, unsigned> generations;
};

OpenSockets& Sockets() {
    static OpenSockets sockets;
    return sockets;
}

curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd == CURL_SOCKET_BAD) return fd;
    std::lock_guard lock(Sockets().mutex);
    Sockets().generations[fd] = static_cast<Watch*>(user)->generation;
    return fd;
}

int CloseSocket(void*, curl_socket_t fd) {
    std::lock_guard lock(Sockets().mutex);
    Sockets().generations.erase(fd);
    return ::close(fd);
}

void ShutDownSocketsBefore(unsigned generation) {
    std::lock_guard lock(Sockets().mutex);
    for (const auto& [fd, opened] : Sockets().generations)
        if (opened != generation) ::shutdown(fd, SHUT_RDWR);
}

int WatchTransfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* watch = static_cast<Watch*>(user);
    if (abortGeneration.load() != watch->generation) watch->stop = Stop::Quitting;
    else if (std::chrono::steady_clock::now() >= watch->deadline) watch->stop = Stop::TimedOut;
    return watch->stop == Stop::None ? 0 : 1;
}

// Called by libcurl repeatedly until it returns 0, which marks the end of the message. With 100
// bytes of data and a 64-byte buffer the calls return 64, 36 and 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->data.size() - upload->sent);
    std::memcpy(buffer, upload->data.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

void Transfer(SmtpAccount account, MailMessage message, std::string wire, std::shared_ptr<const std::string> roots,
              std::shared_ptr<SmtpSend> send, void (*finish)(SmtpSend&, bool, std::string), unsigned generation) {
    struct Ended {
        ~Ended() {
            Workers& workers = AllWorkers();
            {
                std::lock_guard lock(workers.mutex);
                --workers.running;
            }
            workers.idle.notify_all();
        }
    } ended;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        finish(*send, false, "cannot create a transfer");
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{std::move(wire)};
    curl_slist* recipients = nullptr;
    for (const std::string& to : message.to) recipients = curl_slist_append(recipients, ("<" + to + ">").c_str());
    const std::string url = "smtp://" + account.host + ":" + std::to_string(account.port);
    const std::string from = "<" + message.from + ">";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: the login and the report never travel in clear text.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (roots) {
        curl_blob blob{const_cast<char*>(roots->data()), roots->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(easy, CURLOPT_READDATA, &upload);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    const long seconds = static_cast<long>(account.timeout.count());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, seconds);
    // libcurl's own wait for an answer (two minutes) would outlast the timeout after the data.
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // The goodbye is said inside the transfer, under its watch, not later in the cleanup.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    Watch watch{std::chrono::steady_clock::now() + account.timeout, generation};
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, WatchTransfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &watch);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    const CURLcode code = curl_easy_perform(easy);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(easy);
    // The password lived in this worker's copy of the account only; wipe it before it goes.
    std::fill(account.password.begin(), account.password.end(), '\0');
    if (code == CURLE_OK) {
        finish(*send, true, "sent");
    } else if (watch.stop == Stop::Quitting || abortGeneration.load() != generation) {
        finish(*send, false, "stopped: the program is quitting");
    } else if (watch.stop == Stop::TimedOut) {
        finish(*send, false, "Timeout: the mail took longer than " + std::to_string(seconds) + " s");
    } else {
        finish(*send, false, std::string(curl_easy_strerror(code)) + (errorText[0] ? std::string(": ") + errorText : ""));
    }
}

}  // namespace

bool SmtpSend::Done() const {
    std::lock_guard lock(_mutex);
    return _done;
}

bool SmtpSend::Succeeded() const {
    std::lock_guard lock(_mutex);
    return _succeeded;
}

std::string SmtpSend::Details() const {
    std::lock_guard lock(_mutex);
    return _details;
}

// All three fields change under one lock, so a caller that has seen Done() return true reads the
// final result and details.
void SmtpSend::Finish(bool succeeded, std::string details) {
    std::lock_guard lock(_mutex);
    _succeeded = succeeded;
    _details = std::move(details);
    _done = true;
}

std::shared_ptr<SmtpSend> SmtpClient::Send(const SmtpAccount& account, const MailMessage& message) {
    auto send = std::make_shared<SmtpSend>();
    std::optional<std::string> wire = ComposeMail(message, std::chrono::system_clock::now());
    if (!wire) {
        send->Finish(false, "refused: an address is not a plain mailbox");
        return send;
    }
    if (account.host.empty()) {
        send->Finish(false, "no mail server is set");
        return send;
    }
    std::shared_ptr<const std::string> roots;
    if (!account.caFile.empty()) {
        std::string error;
        roots = HttpClient::TrustedRootsWith(account.caFile, error);
        if (!roots) {
            send->Finish(false, error);
            return send;
        }
    }
    static std::once_flag resetHook;
    std::call_once(resetHook, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // A quit waits on a mail for a moment at most: a send about to end may end, the others
        // stop and their reports stay wherever their senders keep them.
        Engine::OnEngineShutdown([] { AbortAll(std::chrono::seconds(1)); });
        Engine::OnEngineReset([] {
            AbortAll();
            JoinAll();
        });
    });
    auto finish = [](SmtpSend& s, bool ok, std::string details) { s.Finish(ok, std::move(details)); };
    Workers& workers = AllWorkers();
    std::lock_guard lock(workers.mutex);
    ++workers.running;
    workers.threads.emplace_back(Transfer, account, message, std::move(*wire), std::move(roots), send, +finish,
                                 abortGeneration.load());
    return send;
}

void SmtpClient::AbortAll(std::chrono::milliseconds grace) {
    if (grace.count() > 0) {
        Workers& workers = AllWorkers();
        std::unique_lock lock(workers.mutex);
        workers.idle.wait_for(lock, grace, [&workers] { return workers.running == 0; });
    }
    ShutDownSocketsBefore(++abortGeneration);
}

void SmtpClient::JoinAll() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(AllWorkers().mutex);
        // Taking the list out under the lock lets the joins run without it, so Send() is not
        // blocked meanwhile. A thread added after the swap waits for the next JoinAll().
        running.swap(AllWorkers().threads);
    }
    for (std::thread& thread : running) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace engine
