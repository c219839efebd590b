/*
 * Runs the HTTP client against a real nginx on the loopback address, and against two small socket
 * servers for behaviour that nginx would not show: a body cut short and a watched keep-alive
 * connection. A test starts a server, creates requests and then alternates engine frames with
 * WaitForActivity until they are done. Data moves between frames, but completion is delivered in a
 * frame, so a loop without RunFrame would not see a request finish. Settings and client options
 * are shared by the whole process, and the fixture resets them around each test.
 */
#include "engine/net/HttpClient.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "support/EngineFixture.hpp"
#include "support/NginxServer.hpp"
#include "support/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::HttpClient;
using engine::HttpRequest;
using testing::HasSubstr;
using testsupport::NginxOptions;
using testsupport::NginxServer;
using testsupport::TestCertificate;

// Locations shared by the tests; "/slow/" trickles its files out at 2 KB/s.
constexpr const char* kLocations = R"(
    location = /moved { return 302 /hello.txt; }
    location = /loop { return 302 /loop; }
    location = /to-ftp { return 302 ftp://127.0.0.1/hello.txt; }
    location = /broken { return 500; }
    location /slow/ { limit_rate 2k; }
    location /packed/ { gzip on; gzip_types *; gzip_min_length 1; }
)";

std::string Pattern(std::size_t size, char seed = 'a') {
    std::string text(size, ' ');
    // The i * 7 part repeats every 26 bytes, and i / 251 shifts it by one letter every 251, so a
    // lost or misplaced block shows. From 'a', index 1 gives 'h' and index 251 gives 'q'.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(seed + (i * 7 + i / 251) % 26);
    return text;
}

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so callers that expect an empty file
    // must check separately that it exists.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// None for a folder that is not there: a destination's folder is made when its file is stored.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A socket listening on a free loopback port, which goes into `port`.
int ListenOnLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind. Only getsockname then
    // tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// Answers every connection with a 200 that announces more body than it sends, then hangs up.
class CutShortServer {
public:
    CutShortServer() {
        // The socket listens before the thread starts, so Url is valid at once and an early
        // connection waits in the backlog.
        _listener = ListenOnLoopback(_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~CutShortServer() {
        // The thread must have ended before the socket is closed, or it could poll a descriptor
        // number that has been given to something else.
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/page.png"; }

private:
    void Serve() {
        while (!_stop) {
            pollfd waiting{_listener, POLLIN, 0};
            // Waits at most 20 ms at a time, so that the loop gets to look at the stop flag while
            // no client comes.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // The request may arrive in pieces, so this reads up to the blank line that ends the
            // headers. Closing with unread input could reset the connection, and the client would
            // then see another error than a short body.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // Announces 1000 bytes and sends 10, so the close that follows comes 990 bytes early.
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly ten b";
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int _listener = -1;
    int _port = 0;
    // Written by the destructor's thread and read by the serving thread, hence atomic.
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// Answers one connection with a short 200 that keeps the connection open, then notes when the
// client closes it.
class KeepAliveServer {
public:
    KeepAliveServer() {
        // As in CutShortServer, listening comes before the thread so that no early connection is
        // refused.
        _listener = ListenOnLoopback(_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~KeepAliveServer() {
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/hello.txt"; }
    bool ClosedByClient() const { return _closedByClient; }

private:
    // Short polls, so that the destructor is heard whatever the client does.
    bool Wait(int socket) {
        // True means the next accept or recv will not block, which also holds when the peer has
        // closed. False comes only when the server is being stopped.
        while (!_stop) {
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0) return true;
        }
        return false;
    }
    void Serve() {
        if (!Wait(_listener)) return;
        const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        std::string request;
        char buffer[1024];
        // Wait stands before each recv, so a client that sends nothing cannot hold up the
        // destructor.
        while (request.find("\r\n\r\n") == std::string::npos && Wait(client)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // The length matches the five bytes of "hello", so the client knows the body is complete
        // although the connection stays open.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: keep-alive\r\n\r\nhello";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        while (Wait(client)) {
            // 0 means the client closed the connection and a negative value that it broke. Further
            // bytes are read and dropped, and if the server is stopped first the flag stays false.
            if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
                _closedByClient = true;
                break;
            }
        }
        ::close(client);
    }

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    // Set on the serving thread and read by the test through ClosedByClient.
    std::atomic<bool> _closedByClient{false};
    std::thread _thread;
};

class HttpClientTest : public testsupport::EngineTest {
protected:
    HttpClientTest() {
        // Cleared before the test as well as after it, so a test does not depend on what ran
        // earlier in the same process.
        engine::Settings::Clear();
        HttpClient::SetOptions({});
        std::string pattern = (fs::temp_directory_path() / "wobblo-http-XXXXXX").string();
        _folder = testsupport::MakeScratchFolder(pattern);
    }
    ~HttpClientTest() override {
        engine::Settings::Clear();
        HttpClient::SetOptions({});
        fs::remove_all(_folder);
    }

    std::unique_ptr<NginxServer> StartServer(NginxOptions options = {}) {
        // Added behind the test's own configuration, so a test can bring locations of its own and
        // still has the shared ones.
        options.serverConfig += kLocations;
        auto server = std::make_unique<NginxServer>(std::move(options));
        // Does not end the test when starting fails; the requests that follow then fail too, with
        // the server's error already in the output.
        EXPECT_TRUE(server->Start()) << server->LastError();
        server->WriteFile("hello.txt", "hello, colouring book");
        return server;
    }

    // Runs frames, sleeping on the transfers' sockets in between. The deadline only keeps a broken
    // build from hanging; no test depends on how fast anything is.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            // Looked at only when done() has just said no, so a condition met late still counts as
            // met.
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.RunFrame();
            HttpClient::WaitForActivity(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool RunUntilDone(const std::shared_ptr<HttpRequest>& request) {
        return RunUntil([&] { return request->IsDone(); });
    }

    fs::path _folder;
};

TEST_F(HttpClientTest, DeliversTheBodyWithProgressUpToOne) {
    auto server = StartServer();
    // 3 MiB, large enough that the body normally arrives over several frames and the progress has
    // steps to compare.
    const std::string body = Pattern(3 << 20);
    server->WriteFile("big.bin", body);

    auto request = HttpRequest::Create(server->Url("/big.bin"));
    // Before Send there is no progress to tell, which -1 stands for. The samples below start after
    // Send and must lie between 0 and 1.
    EXPECT_EQ(request->DownloadProgress(), -1);
    int completions = 0;
    request->completed.AddListener([&](engine::AsyncOperation&) { ++completions; });
    request->Send();
    std::vector<float> seen;
    ASSERT_TRUE(RunUntil([&] {
        // One sample per round, including the last one, where the request is already done.
        seen.push_back(request->DownloadProgress());
        return request->IsDone();
    }));

    EXPECT_FALSE(request->HasFailed()) << request->GetError();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), body);
    EXPECT_EQ(request->DownloadedBytes(), body.size());
    EXPECT_EQ(request->TotalBytes(), body.size());
    EXPECT_EQ(request->DownloadProgress(), 1);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0);
        EXPECT_LE(seen[i], 1);
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    // nginx writes its log line after it has sent the answer, so the client can be done before the
    // line exists.
    ASSERT_TRUE(server->WaitForRequests("/big.bin", 1));
    const auto entry = server->AccessLog().back();
    EXPECT_EQ(entry.userAgent, HttpClient::UserAgent());
    EXPECT_EQ(entry.userAgent, "wobblo/" + engine::Application::Version());
}

TEST_F(HttpClientTest, AsksForGzipAndDeliversTheBodyUnpacked) {
    auto server = StartServer();
    // 256 KiB of a repeating pattern, which gzip shrinks far below the quarter, 65,536 bytes,
    // allowed further down.
    const std::string body = Pattern(256 << 10);
    server->WriteFile("packed/catalogue.json", body);

    auto request = HttpClient::Get(server->Url("/packed/catalogue.json"));
    ASSERT_TRUE(RunUntilDone(request));

    EXPECT_FALSE(request->HasFailed()) << request->GetError();
    EXPECT_EQ(request->Text(), body);
    ASSERT_TRUE(server->WaitForRequests("/packed/catalogue.json", 1));
    // nginx compresses only for a client that said it reads gzip.
    EXPECT_LT(server->AccessLog().back().bytesSent, static_cast<long long>(body.size() / 4));
}

TEST_F(HttpClientTest, BetweenFramesTransfersMoveOnButEndOnlyInAFrame) {
    auto server = StartServer();
    auto request = HttpClient::Get(server->Url("/hello.txt"));
    int completions = 0;
    request->completed.AddListener([&](engine::AsyncOperation&) { ++completions; });
    const std::string body = "hello, colouring book";
    // The deadline only keeps a broken build from hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Calls no RunFrame on purpose: the bytes must arrive without one, while IsDone and the
    // listener have to wait for the frame below.
    while (request->DownloadedBytes() < body.size() && std::chrono::steady_clock::now() < deadline) {
        HttpClient::WaitForActivity(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(request->DownloadedBytes(), body.size()) << "the whole body came without a frame";
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(completions, 0);

    // A single frame has to be enough, as the whole body is already there.
    engine.RunFrame();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->HasFailed()) << request->GetError();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Text(), body);
}

TEST_F(HttpClientTest, ABodyPastItsLimitFailsAsSoonAsTheExcessArrives) {
    auto server = StartServer();
    const std::string body = Pattern(4 << 20);
    server->WriteFile("big.bin", body);
    struct Case {
        std::uint64_t limit;
        bool fails;
    };
    // The limits lie around the edge: 64 KiB is passed early, size - 1 is passed by the last byte
    // alone, the exact size is still allowed, and 0 means no limit.
    for (const Case c : {Case{64 << 10, true}, Case{body.size() - 1, true}, Case{body.size(), false}, Case{0, false}}) {
        auto request = HttpRequest::Create(server->Url("/big.bin"));
        // Set between Create and Send, which is why this test does not use HttpClient::Get.
        request->SetMaxBytes(c.limit);
        request->Send();
        ASSERT_TRUE(RunUntilDone(request)) << c.limit;
        EXPECT_EQ(request->HasFailed(), c.fails) << c.limit;
        if (c.fails) {
            EXPECT_EQ(request->GetError(), "the body is larger than " + std::to_string(c.limit) + " bytes");
            EXPECT_LE(request->Bytes().size(), c.limit) << "never holds more than the limit";
        } else {
            EXPECT_EQ(request->Text(), body);
        }
    }
}

TEST_F(HttpClientTest, ErrorStatusesFailWithTheStatus) {
    auto server = StartServer();
    // One status comes from a file that does not exist and one from a location that returns it;
    // both must fail although the transfer itself worked.
    const std::vector<std::pair<std::string, long>> cases{{"/missing.txt", 404}, {"/broken", 500}};
    for (const auto& [path, status] : cases) {
        auto request = HttpClient::Get(server->Url(path));
        ASSERT_TRUE(RunUntilDone(request)) << path;
        EXPECT_TRUE(request->HasFailed()) << path;
        EXPECT_EQ(request->StatusCode(), status) << path;
        EXPECT_EQ(request->GetError(), "HTTP " + std::to_string(status)) << path;
    }
}

TEST_F(HttpClientTest, FollowsRedirectsWithinTheLimitAndOnlyToHttp) {
    auto server = StartServer();
    struct Case {
        const char* path;
        bool succeeds;
    };
    // The first ends at an ordinary page, the second leads back to itself without end, and the
    // third points at another protocol and must be refused, not fetched.
    for (const Case& c : {Case{"/moved", true}, Case{"/loop", false}, Case{"/to-ftp", false}}) {
        auto request = HttpClient::Get(server->Url(c.path));
        ASSERT_TRUE(RunUntilDone(request)) << c.path;
        EXPECT_EQ(!request->HasFailed(), c.succeeds) << c.path << ": " << request->GetError();
        if (c.succeeds) {
            EXPECT_EQ(request->Text(), "hello, colouring book");
            // Names the address the body came from at last, not the one that was asked for.
            EXPECT_EQ(request->EffectiveUrl(), server->Url("/hello.txt"));
        }
    }
    // Ten redirects are followed, the eleventh is refused.
    ASSERT_TRUE(server->WaitForRequests("/loop", 11));
    // The first request and the ten followed redirects make 11 hits; an equal count shows that no
    // further one was sent.
    EXPECT_EQ(server->CountRequests("/loop"), 11);
}

TEST_F(HttpClientTest, RunsManyTransfersAtOnce) {
    const fs::path certificates = _folder / "certificates";
    const TestCertificate trusted = TestCertificate::Make(certificates, "trusted");
    // Needed for the HTTPS round, where the server's own certificate serves as the authority. The
    // plain round is not affected by it.
    engine::Settings::Override("ca_file", trusted.certificate.string());

    for (bool https : {false, true}) {
        NginxOptions options;
        if (https) options.tls = trusted;
        auto server = StartServer(options);
        std::vector<std::shared_ptr<HttpRequest>> requests;
        for (int i = 0; i < 50; ++i) {
            const std::string name = "/page" + std::to_string(i) + ".json";
            // Length and first letter vary with i, from 20,000 to 20,049 bytes and from 'a' to
            // 't', so a body delivered to the wrong request shows.
            server->WriteFile(name.substr(1), Pattern(20000 + i, static_cast<char>('a' + i % 20)));
            requests.push_back(HttpClient::Get(server->Url(name)));
        }
        // Holds however fast the server is, because a transfer leaves the count only in a frame
        // and none has run yet.
        EXPECT_EQ(HttpClient::ActiveCount(), 50u);
        ASSERT_TRUE(RunUntil([&] { return HttpClient::ActiveCount() == 0; }));
        for (int i = 0; i < 50; ++i) {
            const auto& r = requests[i];
            EXPECT_FALSE(r->HasFailed()) << r->Url() << ": " << r->GetError();
            EXPECT_EQ(r->Text(), Pattern(20000 + i, static_cast<char>('a' + i % 20))) << r->Url();
            // The version is a number, 11 for HTTP/1.1 and 20 for HTTP/2, which is used here over
            // TLS only.
            EXPECT_EQ(r->HttpVersion(), https ? 20 : 11) << r->Url();
        }
        // The log is complete only when each page has its line; reading it earlier would check
        // fewer entries.
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(server->WaitForRequests("/page" + std::to_string(i) + ".json", 1));
        for (const auto& entry : server->AccessLog()) EXPECT_EQ(entry.protocol, https ? "HTTP/2.0" : "HTTP/1.1");
    }
}

TEST_F(HttpClientTest, AConnectToRuleReachesTheMovedServerUnderTheOriginalAddress) {
    // Answers with the Host header it was sent, so the body tells which address the client asked
    // for.
    auto server = StartServer({.serverConfig = "location = /host { return 200 \"$http_host\"; }"});
    // A port that was free a moment ago, so the first fetch finds nothing there and the second can
    // succeed only through the rule.
    const std::string named = "127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort());
    auto fetch = [&] {
        auto request = HttpClient::Get("http://" + named + "/host");
        EXPECT_TRUE(RunUntil([&] { return request->IsDone(); }));
        return request;
    };
    EXPECT_TRUE(fetch()->HasFailed()) << "nothing listens at the named address";

    engine::HttpOptions options;
    // The rule reads named host, named port, real host, real port, joined by colons. It changes
    // where the client connects but not the URL or the Host header.
    options.connectTo = {named + ":127.0.0.1:" + std::to_string(server->Port())};
    HttpClient::SetOptions(options);
    auto moved = fetch();
    EXPECT_FALSE(moved->HasFailed()) << moved->GetError();
    EXPECT_EQ(moved->Text(), named) << "the server is asked for the address the URL names";
}

TEST_F(HttpClientTest, CancelEndsTheTransferAsCancelledAndLeavesNoFile) {
    auto server = StartServer();
    // At 2 KB/s these 200,000 bytes need well over a minute, so the transfer is certainly
    // unfinished when it is cancelled.
    server->WriteFile("slow/page.png", Pattern(200000));
    const fs::path destination = _folder / "cache" / "page.png";

    auto request = HttpClient::Download(server->Url("/slow/page.png"), destination);
    int completions = 0;
    request->completed.AddListener([&](engine::AsyncOperation&) { ++completions; });
    // Waits for the first bytes, so that the cancel hits a running transfer and not one that is
    // still connecting.
    ASSERT_TRUE(RunUntil([&] { return request->DownloadedBytes() > 0; }));
    EXPECT_FALSE(request->IsDone());
    request->Cancel();

    // No frame runs between Cancel and these checks: the request ends, and its listener is called,
    // inside Cancel itself.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "cancelled");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    const auto received = request->DownloadedBytes();
    // A second cancel and ten more frames must change nothing, neither a second completion nor
    // late data.
    request->Cancel();
    engine.RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->DownloadedBytes(), received);
    // Holds when the folder was never made as well as when it is empty, so a partial file left in
    // it would show.
    EXPECT_THAT(FileNames(destination.parent_path()), testing::IsEmpty());
}

TEST_F(HttpClientTest, StreamsToAFileThatAppearsOnlyWhenComplete) {
    auto server = StartServer();
    const fs::path folder = _folder / "Image";
    fs::create_directories(folder);
    // This picture belongs to the download that fails and must survive it; again.png belongs to
    // one that succeeds and must be replaced.
    std::ofstream(folder / "old.png") << "the picture before";
    std::ofstream(folder / "again.png") << "the picture before";
    struct Case {
        const char* name;
        std::string body;  // empty: not served
        const char* file;
    };
    // Small bodies are written whole at the end, large ones go on into a file as they arrive.
    const std::vector<Case> cases{
        {"small", Pattern(500000), "page.png"},
        {"larger than memory keeps", Pattern(3 << 20, 'k'), "large.png"},
        {"empty", "", "empty.png"},
        {"fetched again", Pattern(2000, 'q'), "again.png"},
        {"missing", "", "old.png"},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : cases) {
        const std::string path = std::string("/") + c.file + ".bin";
        // Goes by the name and not by an empty body, because the "empty" case is served, as a file
        // of no bytes.
        if (std::string(c.name) != "missing") server->WriteFile(path.substr(1), c.body);
        requests.push_back(HttpClient::Download(server->Url(path), folder / c.file));
    }
    ASSERT_TRUE(RunUntil([&] { return HttpClient::ActiveCount() == 0; }));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (std::string(c.name) == "missing") {
            EXPECT_EQ(requests[i]->GetError(), "HTTP 404");
            EXPECT_EQ(ReadFile(folder / c.file), "the picture before");
            continue;
        }
        EXPECT_FALSE(requests[i]->HasFailed()) << c.name << ": " << requests[i]->GetError();
        // A download's body goes to its file, so the request must not hold it as well;
        // DownloadedBytes still counts it.
        EXPECT_TRUE(requests[i]->Bytes().empty()) << c.name;
        EXPECT_EQ(requests[i]->DownloadedBytes(), c.body.size()) << c.name;
        EXPECT_EQ(ReadFile(folder / c.file), c.body) << c.name;
    }
    // The exact list shows that no temporary file is left behind and that empty.png exists, which
    // reading it as an empty string would not prove.
    EXPECT_THAT(FileNames(folder),
                testing::UnorderedElementsAre("page.png", "large.png", "empty.png", "again.png", "old.png"));
}

// Transfers move on a thread of the client's own; whoever listens hears of their end on the main
// thread, in a frame, whatever the end.
TEST_F(HttpClientTest, CompletionsArriveOnTheMainThread) {
    auto server = StartServer();
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 120; ++i) {
        // The folder part "/many/" is 6 characters long, which is what substr(6) removes for the
        // local file name.
        const std::string name = "/many/" + std::to_string(i) + ".png";
        // Numbers that end in 3 are not served and answer 404, 12 of the 120. They are all odd, so
        // the failing requests are downloads.
        if (i % 10 != 3) server->WriteFile(name.substr(1), Pattern(100 + i));
        requests.push_back(i % 2 == 0 ? HttpClient::Get(server->Url(name))
                                      : HttpClient::Download(server->Url(name), _folder / "files" / name.substr(6)));
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    int completions = 0;
    int offMain = 0;
    for (const auto& request : requests) {
        // Added after the requests were sent, but before any frame, so no completion can have been
        // missed.
        request->completed.AddListener([&](engine::AsyncOperation&) {
            ++completions;
            offMain += std::this_thread::get_id() != mainThread;
        });
    }
    ASSERT_TRUE(RunUntil([&] { return HttpClient::ActiveCount() == 0; }));

    EXPECT_EQ(completions, 120);
    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(requests[i]->HasFailed(), i % 10 == 3) << i;
    }
}

TEST_F(HttpClientTest, TransportFailuresFailTheRequest) {
    // A port held by a socket that never listens: nothing else can take it while the test runs, so
    // connecting is refused for sure (a server's port, once stopped, may go to another test).
    const int closed = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Binding port 0 takes a free port; getsockname then says which, for the URL.
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string stoppedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/hello.txt";
    auto slow = StartServer();
    // Too long to finish at 2 KB/s before the speed limit set below ends it.
    slow->WriteFile("slow/page.png", Pattern(200000));
    CutShortServer cutShort;
    // Far above 2 KB/s, so the trickle counts as stalled after one second.
    engine::HttpOptions options;
    options.lowSpeedLimit = 100000;
    options.lowSpeedTime = std::chrono::seconds(1);
    // The options must be in place before the requests are made below.
    HttpClient::SetOptions(options);

    struct Case {
        const char* name;
        std::string url;
        const char* error;
    };
    const std::vector<Case> cases{
        {"server stopped", stoppedUrl, "connect"},
        {"body cut short", cutShort.Url(), "transfer closed"},
        {"too slow", slow->Url("/slow/page.png"), "too slow"},
        {"not http", "file:///etc/hostname", "Protocol"},
    };
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // All start together, so each failure also has to stay with its own request while the others
    // are running.
    for (const Case& c : cases) requests.push_back(HttpClient::Get(c.url));
    ASSERT_TRUE(RunUntil([&] { return HttpClient::ActiveCount() == 0; }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(requests[i]->HasFailed()) << cases[i].name;
        // Compares a part of the message only, as the rest may hold ports, times or other details.
        EXPECT_THAT(requests[i]->GetError(), HasSubstr(cases[i].error)) << cases[i].name;
    }
    ::close(closed);
}

TEST_F(HttpClientTest, HttpsTrustsOnlyVerifiedCertificatesForTheRightHost) {
    const fs::path certificates = _folder / "certificates";
    const TestCertificate trusted = TestCertificate::Make(certificates, "trusted");
    const TestCertificate stranger = TestCertificate::Make(certificates, "stranger");
    // Names only a DNS host, while the test connects to 127.0.0.1. Its case below uses this
    // certificate as its own CA file, so the chain is accepted and only the name can fail.
    const TestCertificate otherHost = TestCertificate::Make(certificates, "other", "DNS:content.example.org");

    struct Case {
        const char* name;
        TestCertificate served;
        std::string caFile;
        const char* error;  // empty: succeeds
    };
    const std::vector<Case> cases{
        {"trusted through the CA file", trusted, trusted.certificate.string(), ""},
        {"not in the CA file", stranger, trusted.certificate.string(), "certificate"},
        {"no CA file", trusted, "", "certificate"},
        {"made for another host", otherHost, otherHost.certificate.string(), "127.0.0.1"},
        {"unreadable CA file", trusted, (certificates / "none.pem").string(), "cannot read the CA file"},
    };
    for (const Case& c : cases) {
        // Set anew for each case before its request is made, since the cases differ in which
        // authority they trust.
        engine::Settings::Override("ca_file", c.caFile);
        NginxOptions options;
        options.tls = c.served;
        auto server = StartServer(options);
        auto request = HttpClient::Get(server->Url("/hello.txt"));
        ASSERT_TRUE(RunUntilDone(request)) << c.name;
        if (std::string(c.error).empty()) {
            EXPECT_FALSE(request->HasFailed()) << c.name << ": " << request->GetError();
            EXPECT_EQ(request->Text(), "hello, colouring book") << c.name;
        } else {
            EXPECT_TRUE(request->HasFailed()) << c.name;
            EXPECT_THAT(request->GetError(), HasSubstr(c.error)) << c.name;
            // A refused certificate must end the request before any of the body is handed over.
            EXPECT_TRUE(request->Bytes().empty()) << c.name;
        }
    }
}

// Adds nothing to Component; it gives the scene object something that can own and run the task.
class Host : public engine::Component {};

TEST_F(HttpClientTest, FrameTasksAwaitRequests) {
    auto server = StartServer();
    auto* host = engine::SceneObject::Create("host")->AddComponent<Host>();
    std::string received;
    // The lambda takes its data as parameters and captures nothing: the coroutine keeps parameters
    // in its own frame, while captures would vanish with the temporary lambda at the end of this
    // statement. The reference still needs the string to outlive the task.
    host->StartTask([](std::string url, std::string& out) -> engine::Task {
        auto request = HttpClient::Get(url);
        co_await engine::WaitFor(request);
        out = request->Text();
    }(server->Url("/hello.txt"), received));
    // The task resumes within a frame, so its result is visible only after some rounds of
    // RunUntil.
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, "hello, colouring book");
}

TEST_F(HttpClientTest, TransfersEndSilentlyWithTheirEngine) {
    auto server = StartServer();
    server->WriteFile("slow/page.png", Pattern(200000));
    std::shared_ptr<HttpRequest> request;
    int completions = 0;
    {
        engine::Engine second(engine::EngineOptions{.virtualClock = true});
        request = HttpClient::Get(server->Url("/slow/page.png"));
        request->completed.AddListener([&](engine::AsyncOperation&) { ++completions; });
        // Runs the second engine by hand, as RunUntil drives the fixture's. It stops at the first
        // bytes, with most of the slow body still to come.
        while (request->DownloadedBytes() == 0 && !request->IsDone()) {
            second.RunFrame();
            HttpClient::WaitForActivity(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(request->IsDone());
    }
    // The second engine is gone here. Its end has marked the request done and failed, but the
    // listener was not called, unlike with Cancel.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasFailed());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);

    // The engine that remains moves new transfers again.
    auto next = HttpClient::Get(server->Url("/hello.txt"));
    // Uses the fixture's engine, which was there all along and has to serve requests after the
    // other one has ended.
    ASSERT_TRUE(RunUntilDone(next));
    EXPECT_EQ(next->Text(), "hello, colouring book");
}

TEST_F(HttpClientTest, TheEndOfAnEngineClosesTheConnectionsKeptForReuse) {
    // A server stopped after the run (the bundled sample content's) would otherwise wait for
    // connections kept alive, which the program only closes as it ends.
    KeepAliveServer server;
    {
        engine::Engine second(engine::EngineOptions{.virtualClock = true});
        auto request = HttpClient::Get(server.Url());
        // The answer announces its length, so the request finishes while the connection is still
        // open.
        while (!request->IsDone()) {
            second.RunFrame();
            HttpClient::WaitForActivity(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(request->Text(), "hello");
        EXPECT_FALSE(server.ClosedByClient()) << "the connection is kept for the next request";
    }
    // The deadline only keeps a broken build from hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The server's thread notices the close a little later than it happens, so the flag is polled
    // instead of read once.
    while (!server.ClosedByClient() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(server.ClosedByClient());
}

}  // namespace
