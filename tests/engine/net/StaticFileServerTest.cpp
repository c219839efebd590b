/*
 * Runs a real StaticFileServer on loopback over a scratch folder and checks its replies through an
 * HTTP client. The fixture writes a small content tree, starts the server on it and points a
 * shared client at the port that Start returned, so a test body can send requests straight away.
 * Tests that need other options or a second server build their own over the same folder. The last
 * tests need no fixture: they check a start without a folder and two free functions, one for media
 * types and one for host headers.
 */
#include "engine/net/StaticFileServer.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, since opening an ofstream does not. The stream is a
// temporary, so the content is flushed and the file closed before the function returns.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class StaticFileServerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wobblo-server-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in the buffer, so the pattern has
        // to be a writable string and is read back only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _base = pattern;
        // The served folder sits one level below the scratch folder, which puts secret.txt outside
        // it but just one ".." away.
        _root = _base / "content";
        WriteFile(_base / "secret.txt", "not for clients");
        WriteFile(_root / "zp/coloring/JSONs/Version.json", R"({"ver": 1, "md5": ""})");
        WriteFile(_root / "zp/coloring/JSONs/MainConfig.json", R"({"ColoringBookData": "{{origin}}/a.json", "Other": "{{origin}}/b.json"})");
        WriteFile(_root / "notes.txt", "{{origin}} stays as written");
        // 8 signature bytes plus 1000 filler bytes give the 1008 that later tests expect. Binary
        // mode in WriteFile keeps the line ends in the signature as they are.
        WriteFile(_root / "page.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, 'p'));
        WriteFile(_root / "voice.mp3", "ID3");
        WriteFile(_root / "clip.mp4", "mp4");
        WriteFile(_root / "photo.jpg", "jpg");
        fs::create_directories(_root / "empty-folder");
        // Two links inside the served folder: one leads out to secret.txt, the other stays within,
        // so the tests can tell a refused target from a refused link.
        fs::create_symlink(_base / "secret.txt", _root / "link-out.txt");
        fs::create_symlink(_root / "notes.txt", _root / "link-in.txt");

        _server = std::make_unique<StaticFileServer>(_root);
        auto port = _server->Start();
        ASSERT_TRUE(port.has_value());
        _client = std::make_unique<httplib::Client>("127.0.0.1", *port);
        // Paths are sent exactly as written, so the tests can try what a hostile client would.
        _client->set_url_encode(false);
    }

    // Takes things down in reverse order of use: the client before its server, and the server
    // before the folder it reads from.
    void TearDown() override {
        _client.reset();
        _server.reset();
        fs::remove_all(_base);
    }

    fs::path _base;
    fs::path _root;
    std::unique_ptr<StaticFileServer> _server;
    std::unique_ptr<httplib::Client> _client;
};

TEST_F(StaticFileServerTest, ServesFilesWithTheirMediaTypeAndLength) {
    struct Case {
        const char* path;
        const char* type;
        std::size_t length;
    };
    // Version.json is 21 bytes and has no origin marker, so its length on the wire equals its
    // length on disk.
    for (const Case& c : {Case{"/page.png", "image/png", 1008}, Case{"/voice.mp3", "audio/mpeg", 3},
                          Case{"/clip.mp4", "video/mp4", 3}, Case{"/photo.jpg", "image/jpeg", 3},
                          Case{"/zp/coloring/JSONs/Version.json", "application/json; charset=utf-8", 21}}) {
        auto response = _client->Get(c.path);
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(response->status, 200) << c.path;
        EXPECT_EQ(response->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(response->get_header_value("Content-Length"), std::to_string(c.length)) << c.path;
        EXPECT_EQ(response->body.size(), c.length) << c.path;
    }
}

// The length is that of the body a GET would send, although no body follows.
TEST_F(StaticFileServerTest, HeadAnswersWithoutABody) {
    auto response = _client->Head("/page.png");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->get_header_value("Content-Length"), "1008");
    EXPECT_TRUE(response->body.empty());
}

TEST_F(StaticFileServerTest, WritesTheOriginIntoJsonDocumentsOnly) {
    auto config = _client->Get("/zp/coloring/JSONs/MainConfig.json");
    ASSERT_TRUE(config);
    std::string origin = _server->Origin();
    EXPECT_EQ(origin, "http://127.0.0.1:" + std::to_string(_server->Port()));
    EXPECT_EQ(config->body, R"({"ColoringBookData": ")" + origin + R"(/a.json", "Other": ")" + origin + R"(/b.json"})");
    // The length must be taken after the replacement. With a five-digit port the origin has 22
    // characters against 10 for the marker, so two markers make the body 24 bytes longer than the
    // file.
    EXPECT_EQ(config->get_header_value("Content-Length"), std::to_string(config->body.size()));

    auto notes = _client->Get("/notes.txt");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->body, "{{origin}} stays as written");
}

TEST_F(StaticFileServerTest, RewritesJsonDocumentsOnlyAfterTheOriginIsWrittenIn) {
    StaticFileServer::Options options;
    // Declared before the server because the hook holds a reference to it, so it outlives the
    // server even when an assertion leaves the test early.
    std::vector<std::string> paths;
    options.RewriteDocument = [&paths](std::string_view path, std::string document) {
        paths.emplace_back(path);
        return document + " seen";
    };
    StaticFileServer server(_root, options);
    auto port = server.Start();
    ASSERT_TRUE(port.has_value());
    httplib::Client client("127.0.0.1", *port);
    auto version = client.Get("/zp/coloring/JSONs/Version.json");
    auto config = client.Get("/zp/coloring/JSONs/MainConfig.json");
    auto notes = client.Get("/notes.txt");
    ASSERT_TRUE(version && config && notes);
    // The hook fills paths while the server handles requests, so the server is stopped before the
    // list is read.
    server.Stop();
    EXPECT_EQ(version->body, R"({"ver": 1, "md5": ""} seen)");
    EXPECT_EQ(config->body.find("{{origin}}"), std::string::npos);
    EXPECT_TRUE(config->body.ends_with(" seen"));
    EXPECT_EQ(config->get_header_value("Content-Length"), std::to_string(config->body.size()));
    EXPECT_EQ(notes->body, "{{origin}} stays as written");
    // The requests ran one after another, which fixes the order. The text file is absent because
    // the hook was not called for it.
    EXPECT_EQ(paths, (std::vector<std::string>{"/zp/coloring/JSONs/Version.json", "/zp/coloring/JSONs/MainConfig.json"}));
}

TEST_F(StaticFileServerTest, NeverServesAnythingOutsideTheFolder) {
    // Plain, percent-encoded and backslash forms of climbing out, plus the outward link. For
    // example, "/zp/../../secret.txt" goes up from zp to content and then to the scratch folder.
    // Either refusal status will do, as long as the text does not leak.
    for (const char* path : {"/../secret.txt", "/zp/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                             "/zp/%2E%2E/%2E%2E/secret.txt", "/..\\secret.txt", "/link-out.txt"}) {
        auto response = _client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_TRUE(response->status == 403 || response->status == 404) << path << " gave " << response->status;
        EXPECT_EQ(response->body.find("not for clients"), std::string::npos) << path;
    }
    auto inside = _client->Get("/link-in.txt");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->status, 200);
}

TEST_F(StaticFileServerTest, RefusesWhatItCannotServe) {
    struct Case {
        const char* method;
        const char* path;
        int status;
    };
    // An existing folder, the root included, answers 404 just like a missing file: there is no
    // listing.
    for (const Case& c : {Case{"GET", "/missing.png", 404}, Case{"GET", "/empty-folder", 404}, Case{"GET", "/", 404},
                          Case{"POST", "/page.png", 405}, Case{"PUT", "/page.png", 405}, Case{"DELETE", "/page.png", 405}}) {
        // Built by hand so that one loop can send any method.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        auto response = _client->send(request);
        ASSERT_TRUE(response) << c.method << " " << c.path;
        EXPECT_EQ(response->status, c.status) << c.method << " " << c.path;
    }
    // A 405 alone would not show that the DELETE left the file in place.
    EXPECT_TRUE(fs::exists(_root / "page.png"));
}

TEST_F(StaticFileServerTest, AnswersParallelClientsAndCountsEveryRequest) {
    constexpr int kClients = 8;
    constexpr int kRequests = 20;
    std::atomic<int> good = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            // Each thread has its own client, so the requests come over separate connections.
            // Failures just leave the counter short of 8 * 20 = 160.
            httplib::Client client("127.0.0.1", _server->Port());
            for (int r = 0; r < kRequests; ++r) {
                auto response = client.Get("/page.png");
                if (response && response->status == 200 && response->body.size() == 1008) ++good;
            }
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(good, kClients * kRequests);
    EXPECT_EQ(_server->RequestCount("/page.png"), static_cast<std::size_t>(kClients * kRequests));
    EXPECT_EQ(_server->RequestCount("/voice.mp3"), 0u);
}

TEST_F(StaticFileServerTest, StopsAndFreesItsPort) {
    // Kept before the stop, because the number is needed afterwards to try the same port again.
    int port = _server->Port();
    _client.reset();
    _server->Stop();
    EXPECT_FALSE(_server->IsRunning());
    httplib::Client client("127.0.0.1", port);
    EXPECT_FALSE(client.Get("/page.png"));

    StaticFileServer again(_root, {.Port = port});
    EXPECT_EQ(again.Start(), port);
    // The server above still listens here, so this start must yield no port instead of sharing it
    // or picking another.
    StaticFileServer clash(_root, {.Port = port});
    EXPECT_FALSE(clash.Start());
}

// Constructing with a missing folder is allowed; it is Start that reports the failure. The suite
// name differs from the fixture's because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(StaticFileServer, DoesNotStartWithoutItsFolder) {
    StaticFileServer server(fs::temp_directory_path() / "wobblo-no-such-folder");
    EXPECT_FALSE(server.Start());
}

TEST(ContentTypeForPath, KnowsTheMediaOfTheContentServer) {
    struct Case {
        const char* path;
        const char* type;
    };
    // The type comes from the name alone, as none of these files exist. Upper-case extensions
    // count too, and a name without one falls back to plain bytes.
    for (const Case& c : {Case{"a.json", "application/json; charset=utf-8"}, Case{"A.PNG", "image/png"},
                          Case{"b.jpeg", "image/jpeg"}, Case{"c.avi", "video/x-msvideo"},
                          Case{"noextension", "application/octet-stream"}}) {
        EXPECT_EQ(ContentTypeForPath(c.path), c.type) << c.path;
    }
}

TEST(IsPlainHostHeader, AcceptsHostsAndPortsOnly) {
    for (const char* host : {"127.0.0.1:8080", "localhost", "[::1]:80", "content.example-site.org"}) {
        EXPECT_TRUE(IsPlainHostHeader(host)) << host;
    }
    // An empty host is refused as well. A quote would end a JSON string the host was written into,
    // and a line break would start another header.
    for (const char* host : {"", "evil\"}", "a b", "x/y", "host\r\nX: 1"}) EXPECT_FALSE(IsPlainHostHeader(host)) << host;
}

}  // namespace
}  // namespace engine
