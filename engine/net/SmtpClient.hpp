#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where mail goes out and as whom. The password is only ever handed to libcurl, after TLS is up.
struct SmtpAccount {
    std::string host;
    int port = 587;
    std::string user{};
    std::string password{};
    // An extra trusted authority (PEM file) beside the system's roots; empty for none.
    std::string caFile{};
    std::chrono::seconds timeout{30};
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    // Plain UTF-8 text; sent base64-encoded, so no line of it can end the message or add headers.
    std::string body;
};

// A mailbox as it may stand in an envelope and a header: printable ASCII, one at sign, none of the
// characters that end or split an address (white space, line breaks, <, >, comma, quotes...).
bool IsSafeMailbox(std::string_view address);
// The message as it goes over the wire (CRLF lines). Nullopt when an address is not safe; a subject
// loses its line breaks and is encoded when it is not plain ASCII.
std::optional<std::string> ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point now);

// One send on a worker: the main thread looks at Done() each frame and reads the outcome once it
// is. Nothing else is shared with the worker.
class SmtpSend {
public:
    bool Done() const;
    bool Succeeded() const;
    // What happened, for the log: "sent", or the reason it was not.
    std::string Details() const;

private:
    friend class SmtpClient;
    void Finish(bool succeeded, std::string details);

    mutable std::mutex _mutex;
    bool _done = false;
    bool _succeeded = false;
    std::string _details;
};

// Mail over SMTP with libcurl: STARTTLS is required (a server without it is refused before the
// login), the certificate must chain to a trusted root and match the host, and the login uses the
// account only. Sends run on worker threads that the engine joins when it ends.
class SmtpClient {
public:
    static std::shared_ptr<SmtpSend> Send(const SmtpAccount& account, const MailMessage& message);
    // Waits for every worker still running; each is bounded by its account's timeout.
    static void JoinAll();
};

}  // namespace engine
