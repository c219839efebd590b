#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/NginxServer.hpp"

extern char** environ;

namespace testsupport {

// Debian's aiosmtpd as a child process on a free loopback port. With a certificate it offers
// STARTTLS and requires it before anything else; without one it speaks plain SMTP only. Logins
// are checked against one account, and every login attempt is written down with whether TLS was
// on, so a test sees whether a password crossed the wire. Each message lands as a JSON file
// (envelope sender, recipients, the raw message). Stopped by the destructor.
class SmtpServer {
public:
    struct Received {
        std::string from;
        std::vector<std::string> to;
        std::string content;
    };

    // How the server answers the message itself.
    enum class Behaviour {
        Keep,
        // Reads the whole message, writes "data-read" beside the mail and never answers again.
        SilentAfterData,
    };

    SmtpServer(std::optional<TestCertificate> tls, std::string user, std::string password,
               Behaviour behaviour = Behaviour::Keep)
        : _tls(std::move(tls)), _user(std::move(user)), _password(std::move(password)), _behaviour(behaviour) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblo-smtp-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a server folder");
        _folder = pattern;
        std::filesystem::create_directories(_folder / "mail");
        std::ofstream(_folder / "server.py") << kScript;
    }
    ~SmtpServer() {
        Stop();
        std::filesystem::remove_all(_folder);
    }
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool Start() {
        _port = FreeLoopbackPort();
        const std::string log = (_folder / "server.log").string();
        std::vector<std::string> args = {"/usr/bin/python3", (_folder / "server.py").string(), std::to_string(_port),
                                         (_folder / "mail").string(), _tls ? _tls->certificate.string() : "",
                                         _tls ? _tls->key.string() : "", _user, _password,
                                         _behaviour == Behaviour::SilentAfterData ? "silent-after-data" : "keep"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        // Ready once it writes its marker (aiosmtpd has then answered its own first connection).
        for (int i = 0; i < 400; ++i) {
            if (std::filesystem::exists(_folder / "mail" / "ready")) return true;
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        Stop();
        return false;
    }

    void Stop() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        // Blocks until the child has exited and reaps it, so no zombie is left and its port is
        // closed.
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    int Port() const { return _port; }
    std::string Log() const { return Read(_folder / "server.log"); }
    // Every login attempt as "LOGIN tls=True|False", one a line.
    std::string Logins() const { return Read(_folder / "mail" / "logins.txt"); }
    // Whether a silent server has read a whole message.
    bool DataRead() const { return std::filesystem::exists(_folder / "mail" / "data-read"); }

    std::vector<Received> Messages() const {
        std::vector<Received> messages;
        // The script numbers a message by the count of .json files already there, so the numbers
        // start at 0: with 0.json and 1.json present, the loop ends at 2 and two messages are
        // returned.
        for (int n = 0;; ++n) {
            const auto path = _folder / "mail" / (std::to_string(n) + ".json");
            if (!std::filesystem::exists(path)) break;
            auto json = nlohmann::json::parse(Read(path));
            messages.push_back({json["from"], json["to"].get<std::vector<std::string>>(), json["data"]});
        }
        return messages;
    }

private:
    // A file that does not exist reads as empty text, so Logins() is empty until someone tries to
    // log in.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A message is written under a .part name and then renamed, so Messages() does not meet half a
    // JSON file. Login attempts are noted before they are judged, so refused ones appear too,
    // without the password. Message bytes that are not UTF-8 become replacement characters.
    static constexpr const char* kScript = R"PY(
import asyncio, ctypes, json, os, signal, ssl, sys, time
from aiosmtpd.controller import Controller

# The server goes with the test, also when the test dies before it can stop it.
ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)
from aiosmtpd.smtp import AuthResult, LoginPassword

port, out, cert, key, user, password, behaviour = sys.argv[1:8]

class Keeper:
    async def handle_DATA(self, server, session, envelope):
        if behaviour == "silent-after-data":
            open(os.path.join(out, "data-read"), "w").close()
            await asyncio.sleep(3600)
        n = len([f for f in os.listdir(out) if f.endswith(".json")])
        path = os.path.join(out, "%d.json" % n)
        with open(path + ".part", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                       "data": envelope.original_content.decode("utf-8", "replace")}, f)
        os.rename(path + ".part", path)
        return "250 OK"

def check(server, session, envelope, mechanism, auth_data):
    login = auth_data.login.decode() if isinstance(auth_data, LoginPassword) else "?"
    with open(os.path.join(out, "logins.txt"), "a") as f:
        f.write("%s tls=%s\n" % (login, session.ssl is not None))
    ok = isinstance(auth_data, LoginPassword) and login == user and auth_data.password.decode() == password
    return AuthResult(success=ok)

tls = None
if cert:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(cert, key)
controller = Controller(Keeper(), hostname="127.0.0.1", port=int(port), tls_context=tls,
                        require_starttls=tls is not None, authenticator=check, auth_required=True,
                        auth_require_tls=tls is not None)
controller.start()
open(os.path.join(out, "ready"), "w").close()
signal.signal(signal.SIGTERM, lambda *a: (controller.stop(), sys.exit(0)))
while True:
    time.sleep(1)
)PY";

    std::optional<TestCertificate> _tls;
    std::string _user;
    std::string _password;
    Behaviour _behaviour;
    std::filesystem::path _folder;
    pid_t _pid = -1;
    int _port = 0;
};

}  // namespace testsupport
