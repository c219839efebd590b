#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/MailMessage.hpp"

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
    // Waits for every worker still running; each is bounded by its account's timeout, in every
    // phase of the mail.
    static void JoinAll();
    // Gives the sends running now up to `grace` to end by themselves, then stops the rest at once
    // (their connections are shut down; they finish as not sent); later sends are not affected.
    // The engine does it with a grace of a second when it begins to quit.
    static void AbortAll(std::chrono::milliseconds grace = {});
};

}  // namespace engine
