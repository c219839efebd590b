/*
 * Sends a composed mail through libcurl, one worker thread per message. SmtpClient::Send() does
 * the checks that need no network on the caller's thread and reports their failures through the
 * same SmtpSend object that a worker would fill in. Otherwise it starts Transfer() with its own
 * copies of the account and message, and the caller polls the shared SmtpSend. Started threads
 * stay in one process-wide list until JoinAll() collects them.
 */
#include "engine/net/SmtpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/net/HttpClient.hpp"

namespace engine {

namespace {

// The mutex guards the list. A thread that has finished its work still sits here until it is
// joined, since destroying a joinable std::thread ends the program.
struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
};

Workers& AllWorkers() {
    static Workers workers;
    return workers;
}

struct Upload {
    std::string data;
    std::size_t sent = 0;
};

// Called by libcurl repeatedly until it returns 0, which marks the end of the message. With 100
// bytes of data and a 64-byte buffer the calls return 64, 36 and 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->data.size() - upload->sent);
    std::memcpy(buffer, upload->data.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

// Runs on the worker, so it takes its arguments by value and does not depend on the caller's
// objects. The outcome goes through a function pointer because SmtpSend::Finish() is private and
// only SmtpClient is its friend.
void Transfer(SmtpAccount account, MailMessage message, std::string wire, std::shared_ptr<const std::string> roots,
              std::shared_ptr<SmtpSend> send, void (*finish)(SmtpSend&, bool, std::string)) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        finish(*send, false, "cannot create a transfer");
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Upload upload{std::move(wire)};
    curl_slist* recipients = nullptr;
    // Appending copies the string, so the temporary may go, but libcurl uses the list itself
    // during the transfer; it is freed only after the transfer has returned.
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
        // NOCOPY makes libcurl read the certificates in place. The shared pointer held by this
        // function keeps them alive until the handle is cleaned up.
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
    // Keeps libcurl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.timeout.count()));
    // Limits the whole transfer, not just the connection, and so also limits how long JoinAll()
    // waits for this worker.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(account.timeout.count()));
    const CURLcode code = curl_easy_perform(easy);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(easy);
    // The password lived in this worker's copy of the account only; wipe it before it goes.
    std::fill(account.password.begin(), account.password.end(), '\0');
    if (code == CURLE_OK) {
        finish(*send, true, "sent");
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
    // Composing first means a bad address is refused before any thread or connection exists; the
    // returned object is already done.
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
    // Global libcurl setup has to come before the first worker uses the library, and the reset
    // hook should be registered only once, however many mails are sent.
    static std::once_flag resetHook;
    std::call_once(resetHook, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Engine::OnEngineReset([] { JoinAll(); });
    });
    // A lambda written inside a member function shares its access rights, so it may call the
    // private Finish(). It captures nothing, which lets the unary plus turn it into a plain
    // function pointer.
    auto finish = [](SmtpSend& s, bool ok, std::string details) { s.Finish(ok, std::move(details)); };
    Workers& workers = AllWorkers();
    std::lock_guard lock(workers.mutex);
    // The thread stores its own copy of the shared pointer, so the result object survives even
    // when the caller drops the one returned.
    workers.threads.emplace_back(Transfer, account, message, std::move(*wire), std::move(roots), send, +finish);
    return send;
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
