/*
 * Checks how the app fetches its configuration, stage by stage: the version, the main
 * configuration, the sub configurations and then the pictures. A local nginx serves a small
 * content folder, and the tests break one file or change the version to see where the chain stops.
 * A stage that fails opens the same dialog, whose OK tries again. The version, the main
 * configuration and the downloaded files stay in the data folder between fetches, so several tests
 * fetch twice and compare. The first test needs no server and checks how a stored configuration
 * from an old local address is recognised.
 */
#include <gtest/gtest.h>

#include "app/content/ConfigManager.hpp"

using namespace wobblo;

namespace {

TEST(ConfigManagerOrigins, AStoredConfigurationOfAnotherLocalServerIsNamed) {
    struct Case {
        const char* stored;
        const char* origin;
        bool elsewhere;
    };
    const Case cases[] = {
        {"http://127.0.0.1:36145/zp/coloring/JSONs/ColoringBook.json", "http://127.0.0.1:47811", true},
        {"http://localhost:5000/zp/a.json", "http://127.0.0.1:47811", true},
        {"http://[::1]:5000/zp/a.json", "http://127.0.0.1:47811", true},
        {"http://127.0.0.1:47811/zp/coloring/JSONs/ColoringBook.json", "http://127.0.0.1:47811", false},
        // A real server may keep its documents on another host; only this machine's are stale.
        {"https://cdn.example.org/zp/a.json", "https://content.example.org", false},
        {"https://cdn.example.org/zp/a.json", "http://127.0.0.1:47811", false},
        {"not an address", "http://127.0.0.1:47811", false},
    };
    for (const Case& c : cases) {
        // The other address keeps its {{origin}} placeholder, which must not count as another
        // server; the answer depends on the stored address alone.
        const nlohmann::ordered_json stored = {{"LocalizationData", "{{origin}}/zp/t.json"}, {"ColoringBookData", c.stored}};
        EXPECT_EQ(ConfigManager::NamesAnotherLocalServer(stored, c.origin), c.elsewhere) << c.stored << " from " << c.origin;
    }
    // A value that is not an object holds no addresses, so it names no other server and must not
    // throw.
    EXPECT_FALSE(ConfigManager::NamesAnotherLocalServer(nlohmann::ordered_json::array(), "http://127.0.0.1:1"));
}

}  // namespace

#include "app/Connections.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/ContentServer.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "support/NginxServer.hpp"

namespace {

namespace fs = std::filesystem;

// The configuration chain in a headless engine against nginx serving a small content folder.
class ConfigChainTest : public testsupport::AppUiTest {
protected:
    ConfigChainTest() {
        fs::create_directories(data);
        // The folder is changed before the store is reset, so that the default preferences start
        // again from the new place.
        engine::DataFolder::Override(data);
        engine::PreferenceStore::ResetDefault();
        // The picture stage asks the catalogue for its pictures, as the program connects it.
        wobblo::ConnectSubsystems();
    }
    ~ConfigChainTest() override {
        // The folder is let go and the store reset before the files are deleted, so nothing still
        // points into it.
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(data);
    }
    // Writes the four files of a complete configuration, and replaces them when called again,
    // which also repairs what a test has broken. The addresses inside come from the running
    // server, and the callers start it before they publish.
    void Publish(const std::string& catalogue, int version = 1) {
        server.WriteFile("zp/coloring/JSONs/Version.json", "{\"ver\": " + std::to_string(version) + ", \"md5\": \"x\"}");
        server.WriteFile("zp/coloring/JSONs/MainConfig.json",
                         "{\"ColoringBookData\": \"" + server.Url("/zp/coloring/JSONs/Book.json") +
                             "\", \"LocalizationData\": \"" + server.Url("/zp/coloring/JSONs/Texts.json") + "\"}");
        server.WriteFile("zp/coloring/JSONs/Book.json", catalogue);
        server.WriteFile("zp/coloring/JSONs/Texts.json", R"({"Languages": ["English"], "LocalizationTextBindings": {}})");
    }
    std::string DialogText() {
        wobblo::UIPopupBox* box = wobblo::UIPopupBox::Instance();
        // An empty text stands for no dialog, so the tests can wait for one with a single check.
        return box->IsPanelActive ? box->Description->GetText() : "";
    }

    // Set before the constructor's body runs, although it is declared below it, so the body can
    // already use it.
    fs::path data = fs::temp_directory_path() / ("wobblo-config-" + std::to_string(getpid()));
    testsupport::NginxServer server;
};

// An empty catalogue passes the earlier stages and fails only at the pictures. The version is
// stored and the texts are announced once, but the configuration never counts as loaded. OK goes
// back to the ready stage, so the texts are announced a second time.
TEST_F(ConfigChainTest, AnEmptyCatalogueFailsThePictureStageAndOkRunsTheReadyStageAgain) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    Publish(R"({"Collections": []})");
    ContentServer::SetOrigin(server.Origin());
    int loaded = 0, readyTexts = 0;
    // The events are static and the handlers hold references to local variables, so they are
    // removed by their owner before the test returns.
    ConfigManager::OnConfigLoaded.AddListener([&] { ++loaded; }, this);
    ConfigManager::OnLocalizationTextLoaded.AddListener([&] { ++readyTexts; }, this);

    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return DialogText() == "Oops!, There seems to be an issue...."; }, 600));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(readyTexts, 1);
    EXPECT_EQ(wobblo::LocalDataManager::SaveData().ConfigVersion, 1);
    EXPECT_EQ(UIToastNotification::Instance()->GetToastText()->GetText(), "Download Failure, Try Again...");

    UIPopupBox::Instance()->OnOk();
    ASSERT_TRUE(engine.RunUntil([&] { return readyTexts == 2; }, 600)) << "OK runs the ready stage again";
    ConfigManager::OnConfigLoaded.RemoveListeners(this);
    ConfigManager::OnLocalizationTextLoaded.RemoveListeners(this);
}

TEST_F(ConfigChainTest, AMissingMainConfigurationAsksAndOkFetchesItAgain) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    // Only the version is published, so the chain gets past its first stage and stops at the main
    // configuration.
    server.WriteFile("zp/coloring/JSONs/Version.json", R"({"ver": 2, "md5": ""})");
    ContentServer::SetOrigin(server.Origin());
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return !DialogText().empty(); }, 600));
    EXPECT_EQ(DialogText(), "Oops!, There seems to be an issue....");
    EXPECT_EQ(wobblo::LocalDataManager::SaveData().ConfigVersion, 2) << "stored before the main stage";
    EXPECT_EQ(CountLog("Couldn't Fetch Main Config"), 1);

    Publish(R"({"Collections": [{"Name": "Only", "Thumbnail": ")" + server.Url("/t.png") + R"("}]})", 2);
    // The picture stage needs the file to arrive and does not decode it, so plain text will do.
    server.WriteFile("t.png", "not really a picture, but a file");
    int loaded = 0;
    ConfigManager::OnConfigLoaded.AddListener([&] { ++loaded; }, this);
    UIPopupBox::Instance()->OnOk();
    ASSERT_TRUE(engine.RunUntil([&] { return loaded == 1; }, 900));
    // One request failed and one came from OK, so the dialog repeats the fetch once and nothing
    // retries by itself.
    EXPECT_EQ(server.CountRequests("/zp/coloring/JSONs/MainConfig.json"), 2);
    ConfigManager::OnConfigLoaded.RemoveListeners(this);
}

}  // namespace

namespace {

// The cases go down the chain, and each expects the log line of the stage where it stops. The
// first one still logs "Fetched Version...", because the file did arrive and only its content is
// no JSON.
TEST_F(ConfigChainTest, EachStageFailsIntoItsDialog) {
    struct Case {
        const char* name;
        std::function<void(testsupport::NginxServer&)> breakIt;
        const char* log;
    };
    const Case cases[] = {
        {"version not JSON", [](auto& s) { s.WriteFile("zp/coloring/JSONs/Version.json", "<html>"); }, "Fetched Version..."},
        {"main configuration not an object",
         [](auto& s) { s.WriteFile("zp/coloring/JSONs/MainConfig.json", "[1, 2]"); }, "Couldn't Fetch Main Config"},
        {"a sub configuration that is no JSON file",
         [](auto& s) { s.WriteFile("zp/coloring/JSONs/MainConfig.json", R"({"ColoringBookData": "https://x.test/book"})"); },
         "Couldn't Fetch Sub Configs"},
        {"a sub configuration missing",
         [](auto& s) { std::filesystem::remove(s.Root() / "zp/coloring/JSONs/Book.json"); }, "Couldn't Fetch Sub Configs"},
    };
    ASSERT_TRUE(server.Start()) << server.LastError();
    ContentServer::SetOrigin(server.Origin());
    int version = 10;
    for (const Case& c : cases) {
        // Publishing again repairs the file broken by the case before, so it has to come before
        // breakIt. The rising number makes each case a new version.
        Publish(R"({"Collections": []})", ++version);
        c.breakIt(server);
        // With the stored version back at 0 the main configuration has to be fetched again and
        // cannot be taken from what is stored.
        LocalDataManager::SaveData().ConfigVersion = 0;
        // The log is emptied so that the count of 1 below belongs to this case alone.
        logLines.clear();
        ConfigManager::Instance().FetchVersion();
        ASSERT_TRUE(engine.RunUntil([&] { return !DialogText().empty(); }, 600)) << c.name;
        EXPECT_EQ(DialogText(), "Oops!, There seems to be an issue....") << c.name;
        EXPECT_EQ(CountLog(c.log), 1) << c.name;
        // The dialog must be gone before the next case, or its wait would end at once on the old
        // text.
        UIPopupBox::Instance()->OnClose();
        Settle();
    }
}

}  // namespace

namespace {

TEST_F(ConfigChainTest, APictureAddressOfNoKnownKindFailsThePictureStage) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    Publish(R"({"Collections": [{"Name": "Cat", "Thumbnail": ")" + server.Url("/t.png") +
            R"(", "IsFree": true, "Data": {"Outline": ")" + server.Url("/cat.jpeg") + R"("}}]})");
    server.WriteFile("t.png", "thumbnail bytes");
    // The server does have both files, so the failure comes from the .jpeg ending of the address
    // and not from a missing picture.
    server.WriteFile("cat.jpeg", "picture bytes");
    ContentServer::SetOrigin(server.Origin());
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return !DialogText().empty(); }, 600));
    EXPECT_EQ(CountLog("Batch Download Failed"), 1);
}

TEST_F(ConfigChainTest, WithEveryPictureCachedTheReadyStageFinishesAtOnce) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    Publish(R"({"Collections": [{"Name": "Only", "Thumbnail": ")" + server.Url("/t.png") + R"("}]})");
    server.WriteFile("t.png", "thumbnail bytes");
    ContentServer::SetOrigin(server.Origin());
    int loaded = 0;
    ConfigManager::OnConfigLoaded.AddListener([&] { ++loaded; }, this);
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return loaded == 1; }, 600));
    // No frame runs between this call and the check, so the second event must be raised inside the
    // call. This works because the first round has already put the thumbnail in the cache.
    ConfigManager::Instance().OnConfigReady();
    EXPECT_EQ(loaded, 2) << "raised within the ready stage, before it returns";
    ConfigManager::OnConfigLoaded.RemoveListeners(this);
}

TEST_F(ConfigChainTest, AStoredConfigurationOfAnotherLocalServerIsFetchedAgainAtTheSameVersion) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    // The empty catalogue stops the chain at the pictures, but by then the main configuration is
    // stored, which is all this test needs.
    Publish(R"({"Collections": []})", 1);
    ContentServer::SetOrigin(server.Origin());
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return !DialogText().empty(); }, 600));
    UIPopupBox::Instance()->OnClose();
    ASSERT_EQ(CountLog("Fetching Main Config"), 1);

    // The same server under another name, as the bundled one gets when its port moves.
    const std::string moved = "http://localhost:" + std::to_string(server.Port());
    // Version.json stays as it is, so the changed addresses are the only reason to fetch again.
    server.WriteFile("zp/coloring/JSONs/MainConfig.json",
                     "{\"ColoringBookData\": \"" + moved + "/zp/coloring/JSONs/Book.json\", \"LocalizationData\": \"" +
                         moved + "/zp/coloring/JSONs/Texts.json\"}");
    ContentServer::SetOrigin(moved);
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return CountLog("Fetched Sub Configs") == 2; }, 600));
    EXPECT_EQ(CountLog("Fetching Main Config"), 2) << "the version did not change";
    // The stored configuration must now name the new address, or it would be taken for a stale one
    // at each start.
    EXPECT_EQ(LocalDataManager::SaveData().MainConfigData["ColoringBookData"], moved + "/zp/coloring/JSONs/Book.json");

    ConfigManager::Instance().FetchVersion();
    // The ready stage has been reached once per fetch, so the third time shows that this round is
    // through. The main configuration was still fetched only twice.
    ASSERT_TRUE(engine.RunUntil([&] { return CountLog("OnConfigReady") == 3; }, 600));
    EXPECT_EQ(CountLog("Fetching Main Config"), 2) << "stored for this server, it is used as it is";
}

TEST_F(ConfigChainTest, ANewVersionDeletesTheCachedConfigurationFirst) {
    ASSERT_TRUE(server.Start()) << server.LastError();
    Publish(R"({"Collections": []})", 1);
    ContentServer::SetOrigin(server.Origin());
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return !DialogText().empty(); }, 600));
    const std::string bookUrl = server.Url("/zp/coloring/JSONs/Book.json");
    // The catalogue has to be in the cache first, or its absence at the end would prove nothing.
    ASSERT_TRUE(FileManager::IsFileDownloaded(bookUrl));
    UIPopupBox::Instance()->OnClose();

    server.WriteFile("zp/coloring/JSONs/Version.json", R"({"ver": 2, "md5": ""})");
    // Without a main configuration the chain stops right after the old files are deleted.
    // Otherwise the catalogue would be downloaded again and hide the deletion.
    std::filesystem::remove(server.Root() / "zp/coloring/JSONs/MainConfig.json");
    ConfigManager::Instance().FetchVersion();
    ASSERT_TRUE(engine.RunUntil([&] { return CountLog("Couldn't Fetch Main Config") == 1; }, 600));
    EXPECT_FALSE(FileManager::IsFileDownloaded(bookUrl)) << "the old catalogue went with the new version";
    EXPECT_EQ(LocalDataManager::SaveData().ConfigVersion, 2);
}

}  // namespace
