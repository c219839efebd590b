#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A self-signed certificate made for a test by `openssl req -x509`. It is its own authority, so a
// client trusts it by taking `certificate` as an extra CA file.
struct TestCertificate {
    std::filesystem::path certificate;
    std::filesystem::path key;

    // Written as `name`.pem and `name`.key into `folder`; valid for the subjectAltName entries.
    // Throws when openssl fails.
    static TestCertificate Make(const std::filesystem::path& folder, const std::string& name,
                                const std::string& subjectAltNames = "IP:127.0.0.1,DNS:localhost");
};

// A loopback port that was free a moment ago.
int FreeLoopbackPort();

struct NginxOptions {
    // The folder served at "/"; by default a folder "html" in the server's own prefix.
    std::optional<std::filesystem::path> root{};
    // Serve HTTPS with this certificate, offering HTTP/2.
    std::optional<TestCertificate> tls{};
    // More directives inside the server block, such as locations:
    // "location = /old { return 302 /new.txt; }".
    std::string serverConfig{};
    // Listen on this port instead of a free one (a server that must come back where it was).
    std::optional<int> port{};
    // Run this whole configuration as it is (one that must stay in the foreground, listening on
    // `port`, which must then be given) instead of one written by the server.
    std::optional<std::filesystem::path> configFile{};
};

// Debian's nginx as a child process of the test: a prefix folder of its own (removed at the end),
// `daemon off` and one process, listening on a free port of 127.0.0.1. Stopped by the destructor,
// and also when the process that started it dies without running it. That is tied to the thread
// that called Start(): start a server from a thread that lives as long as the server.
class NginxServer {
public:
    struct LogEntry {
        std::string method;
        // The path without the query, and the request target as sent.
        std::string path;
        std::string target;
        std::string protocol;  // "HTTP/1.1", "HTTP/2.0"
        int status = 0;
        long long bytesSent = 0;
        std::string userAgent;
    };

    explicit NginxServer(NginxOptions options = {});
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // The nginx program, or empty when it is not installed.
    static std::filesystem::path Program();

    // Starts on a free port (a new one after Stop()); false with the reason in LastError().
    bool Start();
    // Stops the process and waits for it; the port then refuses connections.
    void Stop();
    bool IsRunning() const { return _pid > 0; }
    const std::string& LastError() const { return _error; }

    int Port() const { return _port; }
    // "http://127.0.0.1:PORT", or https with a certificate.
    std::string Origin() const;
    std::string Url(std::string_view path) const;
    const std::filesystem::path& Root() const { return _root; }
    const std::filesystem::path& Prefix() const { return _prefix; }

    // Writes a file below the root, making its folders.
    void WriteFile(std::string_view relativePath, std::string_view content) const;

    // The requests nginx has logged so far. nginx logs a request just after sending its answer,
    // so a client can see the answer first: WaitForRequests waits for the lines to appear.
    std::vector<LogEntry> AccessLog() const;
    int CountRequests(std::string_view path) const;
    bool WaitForRequests(std::string_view path, int count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    std::string ErrorLog() const;

private:
    bool StartOnce(int port);
    void WriteConfig(int port) const;

    NginxOptions _options;
    std::filesystem::path _prefix;
    std::filesystem::path _root;
    pid_t _pid = -1;
    int _port = 0;
    std::string _error;
};

// A free TCP port on 127.0.0.1 at the moment of asking.
int FreeLoopbackPort();

}  // namespace testsupport
