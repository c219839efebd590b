/*
 * Checks settings fetched over HTTP from a local nginx, with a cache file standing in when the
 * fetch brings nothing usable. Values are read through typed getters that take a default, so each
 * test picks a default that differs from the stored value to see which one was used. Fetches
 * finish in later engine frames, and the log lines they write serve both as the signal that they
 * are over and as a result to check. Tests that need the server are skipped when nginx cannot be
 * used.
 */
#include "engine/services/RemoteSettings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/ServiceTestSupport.hpp"
#include "support/FileVersion.hpp"
#include "support/NginxServer.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::NginxServer;

class RemoteSettingsTest : public testsupport::ServiceTest {
protected:
    RemoteSettingsTest() {
        // Leaves the server null, and the tests that need it skip themselves.
        if (NginxServer::Program().empty()) return;
        server = std::make_unique<NginxServer>();
        // A server that does not start is treated like one that is not installed.
        if (!server->Start()) server.reset();
        RemoteSettings::Updated().AddListener([this] { ++updates; });
    }
    // The settings are static and hold a listener on this fixture, so they are reset before it
    // goes.
    ~RemoteSettingsTest() override { RemoteSettings::Reset(); }

    fs::path Cache() const { return dataFolder / "remote-settings.json"; }
    // Starts the fetch and waits for its end: a new document, or the request's failure.
    void Fetch(const std::string& path) {
        // Any new log line ends the wait, so this suits starts that log nothing before the outcome
        // of the request. Counting from here leaves out lines of earlier fetches.
        const std::size_t before = logLines.size();
        RemoteSettings::Start(server->Url(path), Cache());
        ASSERT_TRUE(RunUntil([&] { return logLines.size() > before; }));
    }

    std::unique_ptr<NginxServer> server;
    int updates = 0;
};

TEST_F(RemoteSettingsTest, AFetchedDocumentIsReadTypedSynchronisedAndCached) {
    if (!server) GTEST_SKIP() << "nginx is not installed";
    const std::string document = R"({"show_adex_ads": false, "level": 3, "ratio": 0.25, "unit": "banner-7"})";
    server->WriteFile("settings.json", document);
    EXPECT_TRUE(RemoteSettings::GetBool("show_adex_ads", true)) << "before the fetch: the default";
    Fetch("/settings.json");
    EXPECT_TRUE(RemoteSettings::IsSynchronised());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(CountLog("Remote settings values synchronised (4 values)"), 1);
    EXPECT_FALSE(RemoteSettings::GetBool("show_adex_ads", true));
    EXPECT_EQ(RemoteSettings::GetInt("level", 0), 3);
    EXPECT_DOUBLE_EQ(RemoteSettings::GetFloat("ratio", 0), 0.25);
    // A whole number can be read as a float too; the reverse is refused for a value with a
    // fraction.
    EXPECT_DOUBLE_EQ(RemoteSettings::GetFloat("level", 0), 3.0);
    EXPECT_EQ(RemoteSettings::GetString("unit", ""), "banner-7");
    EXPECT_EQ(RemoteSettings::GetString("missing", "fallback"), "fallback");
    // The cache keeps the text as it was fetched, not a version written out again from the parsed
    // values.
    EXPECT_EQ(ReadText(Cache()), document);
}

TEST_F(RemoteSettingsTest, TheCacheIsRewrittenOnlyWhenTheFetchedTextDiffers) {
    if (!server) GTEST_SKIP() << "nginx is not installed";
    server->WriteFile("settings.json", R"({"level": 3})");
    Fetch("/settings.json");
    // Comparing contents could not tell a rewrite with the same text from no write at all, so the
    // file's version is compared.
    const auto written = testsupport::FileVersion(Cache());
    // The same text again, known from this start's write and from a later start's read.
    Fetch("/settings.json");
    EXPECT_EQ(testsupport::FileVersion(Cache()), written);
    // Forgets the text known in memory, so the next fetch can only find it unchanged by comparing
    // with the cache on disk.
    RemoteSettings::Reset();
    Fetch("/settings.json");
    EXPECT_EQ(testsupport::FileVersion(Cache()), written);
    EXPECT_EQ(ReadText(Cache()), R"({"level": 3})");

    server->WriteFile("settings.json", R"({"level": 4})");
    Fetch("/settings.json");
    EXPECT_EQ(ReadText(Cache()), R"({"level": 4})");
    // A cache removed meanwhile is written again even though the text is known.
    fs::remove(Cache());
    Fetch("/settings.json");
    EXPECT_EQ(ReadText(Cache()), R"({"level": 4})");
}

TEST_F(RemoteSettingsTest, AValueOfTheWrongKindReadsAsTheDefaultWithOneLogLine) {
    if (!server) GTEST_SKIP() << "nginx is not installed";
    server->WriteFile("settings.json", R"({"show_adex_ads": "no", "level": 2.5})");
    Fetch("/settings.json");
    EXPECT_TRUE(RemoteSettings::GetBool("show_adex_ads", true));
    // Read twice on purpose: the default comes back both times, but the complaint is logged once.
    EXPECT_TRUE(RemoteSettings::GetBool("show_adex_ads", true));
    // 2.5 is not rounded or cut to 2; the caller's 9 is returned.
    EXPECT_EQ(RemoteSettings::GetInt("level", 9), 9);
    EXPECT_EQ(CountLog("remote setting \"show_adex_ads\" holds string, not a boolean; the default is used"), 1);
    EXPECT_EQ(CountLog("remote setting \"level\" holds number, not a whole number; the default is used"), 1);
}

TEST_F(RemoteSettingsTest, WithTheServerDownOrABadDocumentTheCachedValuesStay) {
    if (!server) GTEST_SKIP() << "nginx is not installed";
    // Written before the first start, so these values can only come from the cache. The false here
    // against the default of true below shows which one was read.
    WriteText(Cache(), R"({"show_adex_ads": false})");
    const std::pair<const char*, const char*> cases[] = {
        {"/missing.json", "could not be fetched"},
        {"/list.json", "are not a JSON object; the cached values stay"},
        {"/cut.json", "are not a JSON object; the cached values stay"},
    };
    server->WriteFile("list.json", "[1, 2]");
    server->WriteFile("cut.json", R"({"show_adex_ads": tr)");
    for (auto [path, line] : cases) {
        Fetch(path);
        EXPECT_TRUE(Logged(line)) << path;
        EXPECT_FALSE(RemoteSettings::GetBool("show_adex_ads", true)) << path;
        EXPECT_FALSE(RemoteSettings::IsSynchronised());
    }
    // Failed fetches neither call the listener nor touch the cache file.
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(ReadText(Cache()), R"({"show_adex_ads": false})");
}

TEST_F(RemoteSettingsTest, ADamagedCacheIsIgnoredWithOneLogLine) {
    WriteText(Cache(), R"({"show_adex_ads": fal)");
    RemoteSettings::Start("", Cache());
    // Checked straight after Start with no frame run, so the cache is read within that call. This
    // is also why the test needs no server.
    EXPECT_EQ(CountLog("Remote settings cache " + Cache().string() + " is not a JSON object; ignored"), 1);
    EXPECT_TRUE(RemoteSettings::GetBool("show_adex_ads", true));
}

TEST_F(RemoteSettingsTest, WithoutCacheOrServerEveryReadIsItsDefault) {
    if (!server) GTEST_SKIP() << "nginx is not installed";
    // The address is taken while the server is up and used after it has stopped, so the request
    // goes to a port where nginx no longer answers.
    const std::string url = server->Url("/settings.json");
    server->Stop();
    const std::size_t before = logLines.size();
    RemoteSettings::Start(url, Cache());
    ASSERT_TRUE(RunUntil([&] { return logLines.size() > before; }));
    EXPECT_TRUE(Logged("the defaults stay"));
    EXPECT_FALSE(Logged("is not a JSON object; ignored")) << "no cache is no problem";
    EXPECT_TRUE(RemoteSettings::GetBool("show_adex_ads", true));
    EXPECT_EQ(RemoteSettings::GetString("unit", "own"), "own");
    // A failed fetch must not leave an empty cache behind for the next start to stumble over.
    EXPECT_FALSE(fs::exists(Cache()));
}

}  // namespace
}  // namespace engine
