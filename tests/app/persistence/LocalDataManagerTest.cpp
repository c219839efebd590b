/*
 * Checks that the saved record and the downloaded configuration files come through restarts,
 * damage and refused content with the right result. The tests use the real file system, inside a
 * temporary folder that the fixture makes beforehand and deletes afterwards. A test changes the
 * process-wide record, store or hooks, calls Restart() to drop what memory holds, then compares
 * values, exact JSON text or counted log lines. As that state is global, setting up and tearing
 * down have to match. The configuration tests install a lookup hook that maps an address to a
 * stored file, so they need no download.
 */
#include "app/persistence/LocalDataManager.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue/JsonReader.hpp"
#include "app/core/ContentServer.hpp"
#include "app/core/DateTimeExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/CompactJson.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

// A record of the test's own, read back by its type name.
struct SampleConfig {
    std::string Name;
};
// The JSON library finds this overload by argument-dependent lookup, so it has to stay in the
// namespace of SampleConfig. at() throws when "Name" is missing instead of leaving the field
// empty.
void from_json(const nlohmann::ordered_json& json, SampleConfig& value) { json.at("Name").get_to(value.Name); }

namespace fs = std::filesystem;
using engine::PreferenceStore;
using Json = nlohmann::ordered_json;

// Gives each test an empty data folder, a fixed clock and a recorded log. Hooks and overrides
// outlive a test, so they are undone in TearDown or by the test that set them, or the next test
// would run with them.
class LocalDataManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() overwrites the X's in place with a unique suffix, so the path is held in a
        // mutable string and copied to _root only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "wobblo-savedata-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        engine::DataFolder::Override(_root);
        engine::Application::SetNeverSleep(false);
        // One fixed instant keeps the day that time spent is filed under the same on both sides of
        // a comparison, even when a test runs over midnight.
        LocalSaveData::ClockHook = [] { return LocalSaveData::Clock::from_time_t(1705311000); };
        Restart();
        // The sink captures this, so it must be gone before the fixture is destroyed.
        _sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { _log.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        // Cleared before the restart below, because a test's hook may refer to locals that ended
        // with its body.
        LocalDataManager::LocateDownloadedFile = nullptr;
        LocalSaveData::ClockHook = nullptr;
        ContentServer::SetOrigin("");
        // Runs while the temporary folder is still in force, so a save still being written ends
        // there before the folder is deleted.
        Restart();
        engine::DataFolder::Override({});
        fs::remove_all(_root);
    }

    // What the next run of the program sees: only what reached the disk.
    void Restart() {
        // A save has two halves, the file and its checksum entry in the preferences. Both are
        // dropped from memory so that both are read anew.
        LocalDataManager::Forget();
        PreferenceStore::ResetDefault();
        _log.clear();
    }
    int CountLog(std::string_view line) const {
        // Compares whole lines, so a message with extra text around it is not counted. The count
        // starts at the latest restart, which empties the log.
        int n = 0;
        for (const auto& l : _log) n += l == line ? 1 : 0;
        return n;
    }
    // "SampleConfig" names a catalogue stored in `folder` as "200.json"; its address is returned.
    static std::string NameStoredCatalogue(const fs::path& folder) {
        ContentServer::SetOrigin("https://content.example.org");
        const std::string catalogueUrl = "https://content.example.org/c/catalogue.json";
        LocalDataManager::SaveData().MainConfigData = Json{{"SampleConfig", catalogueUrl}};
        // The address is ignored: whatever is asked for is answered with the one file. The folder
        // is captured by value because the hook outlives this call.
        LocalDataManager::LocateDownloadedFile = [folder](const std::string&) -> std::optional<LocalDataManager::StoredFile> {
            return LocalDataManager::StoredFile{folder, "200", ".json"};
        };
        return catalogueUrl;
    }
    fs::path SaveFile() const { return _root / "Save" / "Wobblo.wobblo"; }
    static std::string Dump(const LocalSaveData& data) { return CompactJson::Dump(Json(data)); }

    fs::path _root;
    std::vector<std::string> _log;
    int _sink = 0;
};

TEST_F(LocalDataManagerTest, FirstRunCreatesARecordAndCountsTheSession) {
    const std::string before = DateTimeExtensions::GetCurrentUnixTime();
    LocalSaveData& data = LocalDataManager::SaveData();

    EXPECT_EQ(&data, &LocalDataManager::SaveData());
    EXPECT_EQ(CountLog("Created New Save Data"), 1);
    // Still 1 after two calls to SaveData(): a session is counted when the record is made or
    // loaded, not on each access.
    EXPECT_EQ(data.FeedbackData.LocalAppSession, 1);
    EXPECT_TRUE(engine::Application::IsNeverSleep());
    // The install date is boxed in between a clock reading taken before the record was made and
    // one taken after.
    EXPECT_GE(std::stoll(data.InstallDate), std::stoll(before));
    EXPECT_LE(std::stoll(data.InstallDate), std::stoll(DateTimeExtensions::GetCurrentUnixTime()));
    // The date differs from run to run; a constant makes the whole text comparable.
    data.InstallDate = "0";
    // Pins key names, key order and default values at once, so renaming or moving a field fails
    // here.
    EXPECT_EQ(Dump(data),
              R"({"AudioLayerToggle":{"Music":true,"Sound":true},"VibrationSetting":true,"AllowDownload":true,)"
              R"("Autoplay":true,"CurrentLanguage":"English","MainConfigData":{},"ConfigVersion":0.0,)"
              R"("InstallDate":"0","DrawingsDone":0,"DrawingCountDictionary":{},"FavoriteItems":{"FavItemList":[]},)"
              R"("FeedbackData":{"RatingDone":false,"LocalAppSession":1},"DrawingsMade":{},)"
              R"("TimeSpent":{")" + LocalSaveData::DateText(LocalSaveData::Now()) + R"(":0.0}})");
    // Only Save() writes.
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(LocalDataManagerTest, SavedRecordComesBackAfterARestartWithOneMoreSession) {
    LocalSaveData& data = LocalDataManager::SaveData();
    data.AudioLayerToggle[EAudioLayer::Music] = false;
    data.CurrentLanguage = "Deutsch";
    data.MainConfigData = Json{{"SampleConfig", "https://content.example.org/c.json"}};
    data.ConfigVersion = 2.5f;
    data.DrawingCountDictionary["17"] = 3;
    data.FavoriteItems.AddFav("17");
    data.FeedbackData.SetRatingStatus(true);
    data.IncrementDrawingMade("17");
    LocalDataManager::Save();
    EXPECT_EQ(CountLog("Save Successful"), 1);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(PreferenceStore::Default().HasKey("WobbloMD5"));
    EXPECT_EQ(Utilities::LoadJsonData("Wobblo"), Dump(data));

    // Nothing but the session counter may differ after the restart. The 19 characters replaced are
    // the quoted key (17), the colon and the digit. find() must succeed, as replace() throws on a
    // position past the end.
    std::string expected = Dump(data);
    expected.replace(expected.find(R"("LocalAppSession":1)"), 19, R"("LocalAppSession":2)");
    Restart();
    EXPECT_EQ(Dump(LocalDataManager::SaveData()), expected);
    EXPECT_EQ(CountLog("Created New Save Data"), 0);
}

// The quit's save returns while its file is still being written; the end of the run waits for it.
TEST_F(LocalDataManagerTest, ASaveBesideReturnsBeforeItsFileAndTheNextRunFindsIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the worker before the file appears, so the check for a missing file does not depend on
    // timing. A shared future can be copied into the hook and waited on more than once.
    Utilities::SaveStepHook = [released](Utilities::SaveStep step) {
        if (step == Utilities::SaveStep::ReplaceFile) released.wait();
        return Utilities::SaveStepAction::Continue;
    };
    LocalDataManager::SaveData().DrawingsDone = 7;
    LocalDataManager::SaveBeside();
    EXPECT_FALSE(fs::exists(SaveFile())) << "the worker is held before the file";
    EXPECT_EQ(CountLog("Save Successful"), 0);
    // Must come before Restart(), which waits for the save while the save waits for this promise.
    release.set_value();
    Restart();
    // Taken away only after the restart, when the worker is done with it.
    Utilities::SaveStepHook = nullptr;
    EXPECT_EQ(LocalDataManager::SaveData().DrawingsDone, 7);
}

TEST_F(LocalDataManagerTest, DamagedStoreStartsANewRecordThatTheNextSaveReplaces) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // The first three cases break the pairing of file and checksum. The last three go through
    // SaveJson(), which stores a fitting checksum, so there the content alone must be refused.
    const std::vector<Case> cases{
        {"checksum entry removed", [](const fs::path&) { PreferenceStore::Default().DeleteKey("WobbloMD5"); }},
        {"a byte changed",
         [](const fs::path& file) {
             // Opening for input and output keeps the contents, where output alone would truncate
             // them. One byte in the middle is overwritten and the length stays the same.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
             f.put('#');
         }},
        {"file removed", [](const fs::path& file) { fs::remove(file); }},
        {"not a record", [](const fs::path&) { Utilities::SaveJson("[1,2]", "Wobblo"); }},
        {"not JSON", [](const fs::path&) { Utilities::SaveJson("{\"Autoplay\":", "Wobblo"); }},
        {"a value of the wrong kind", [](const fs::path&) { Utilities::SaveJson(R"({"Autoplay":1})", "Wobblo"); }},
    };
    for (const Case& c : cases) {
        LocalDataManager::SaveData().CurrentLanguage = "Deutsch";
        LocalDataManager::Save();
        Restart();
        c.damage(SaveFile());
        // Puts a deleted checksum entry on disk; the restart would otherwise bring the old one
        // back.
        PreferenceStore::Default().Save();
        Restart();

        EXPECT_FALSE(LocalDataManager::Load().has_value()) << c.name;
        EXPECT_EQ(LocalDataManager::SaveData().CurrentLanguage, "English") << c.name;
        EXPECT_EQ(LocalDataManager::SaveData().FeedbackData.LocalAppSession, 1) << c.name;
        EXPECT_EQ(CountLog("Created New Save Data"), 1) << c.name;

        LocalDataManager::Save();
        Restart();
        // A 2 shows that the replacement was stored and accepted, since another fallback would
        // give 1 again.
        EXPECT_EQ(LocalDataManager::SaveData().FeedbackData.LocalAppSession, 2) << c.name;
        EXPECT_EQ(CountLog("Created New Save Data"), 0) << c.name;
        Restart();
        // Empties folder and preferences, so nothing a former case left can stand in for what the
        // next one saves.
        fs::remove_all(_root / "Save");
        PreferenceStore::Default().DeleteAll();
        PreferenceStore::Default().Save();
        Restart();
    }
}

TEST_F(LocalDataManagerTest, ConfigurationsAreReadFromTheFileCacheByName) {
    ContentServer::SetOrigin("https://content.example.org");
    const std::string mainUrl = "https://content.example.org/zp/coloring/JSONs/MainConfig.json";
    const std::string catalogueUrl = "https://content.example.org/c/catalogue.json";
    const std::string localizationUrl = "https://content.example.org/c/localization.json";
    LocalDataManager::SaveData().MainConfigData =
        Json{{"SampleConfig", catalogueUrl}, {"LocalizationData", localizationUrl}, {"Broken", 7}};

    const fs::path folder = _root / "Save" / "Data";
    const std::map<std::string, std::string> downloaded{{mainUrl, "100"}, {catalogueUrl, "200"}};
    Utilities::SaveJson(R"({"Name":"main"})", "100", folder, ".json");
    Utilities::SaveJson(R"({"Name":"catalogue"})", "200", folder, ".json");
    // Refers to locals of this test, so it is valid only until the body ends.
    LocalDataManager::LocateDownloadedFile = [&](const std::string& url) -> std::optional<LocalDataManager::StoredFile> {
        auto found = downloaded.find(url);
        if (found == downloaded.end()) return std::nullopt;
        return LocalDataManager::StoredFile{folder, found->second, ".json"};
    };

    // This name is not listed in MainConfigData, yet it is answered with the file of the main
    // address.
    EXPECT_EQ(LocalDataManager::GetConfigJson("GameConfigData"), R"({"Name":"main"})");
    EXPECT_EQ(LocalDataManager::GetConfigJson("SampleConfig"), R"({"Name":"catalogue"})");
    // An empty text means a listed address whose file is not there. nullopt means no usable
    // address or, as the last check shows, a file without its checksum entry.
    EXPECT_EQ(LocalDataManager::GetConfigJson("LocalizationData"), "");
    EXPECT_EQ(LocalDataManager::GetConfigJson("Unlisted"), std::nullopt);
    EXPECT_EQ(LocalDataManager::GetConfigJson("Broken"), std::nullopt);

    auto catalogue = LocalDataManager::GetConfig<SampleConfig>();
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->Name, "catalogue");
    EXPECT_FALSE(LocalDataManager::GetConfig<SampleConfig>("LocalizationData").has_value());
    EXPECT_FALSE(LocalDataManager::GetConfig<SampleConfig>("Unlisted").has_value());

    PreferenceStore::Default().DeleteKey("200MD5");
    EXPECT_EQ(LocalDataManager::GetConfigJson("SampleConfig"), std::nullopt);
}

TEST_F(LocalDataManagerTest, AStoredDocumentThatIsRefusedNowCountsAsNotDownloaded) {
    const fs::path folder = _root / "Save" / "Data";
    NameStoredCatalogue(folder);
    struct Case {
        const char* name;
        std::string stored;
        std::string read;
    };
    // The byte 0xFF never occurs in valid UTF-8. It comes back as the three bytes of U+FFFD, so
    // that text is two bytes longer than the one stored.
    const Case cases[] = {
        {"as stored", R"({"Name":"catalogue"})", R"({"Name":"catalogue"})"},
        // An older version kept it; reading it again at every start must not crash the program.
        {"too deep", R"({"Name":"catalogue","Data":)" + std::string(100000, '[') + std::string(100000, ']') + "}", ""},
        {"bad bytes mended", "{\"Name\":\"cat\xff\"}", "{\"Name\":\"cat\xEF\xBF\xBD\"}"},
    };
    for (const Case& c : cases) {
        Utilities::SaveJson(c.stored, "200", folder, ".json");
        EXPECT_EQ(LocalDataManager::GetConfigJson("SampleConfig"), c.read) << c.name;
    }
}

// A stored catalogue of megabytes is checked and read while its digest is still being computed:
// what that found is told, and what the reader made is kept, only once the digest has matched.
TEST_F(LocalDataManagerTest, ACatalogueSizedDocumentCountsOnlyOnceItsDigestMatches) {
    const fs::path folder = _root / "Save" / "Data";
    const std::string catalogueUrl = NameStoredCatalogue(folder);
    // 2 << 20 gives 2,097,152 fill characters. The closing brace is left off so that each case can
    // add its own ending.
    const std::string large = R"({"Name":"catalogue","Pad":")" + std::string(2 << 20, 'z') + "\"";
    // The outer object and 100 arrays make 101 levels, against a limit of 64.
    const std::string deep = large + R"(,"Data":)" + std::string(100, '[') + std::string(100, ']') + "}";
    const std::string refusal = "Refused " + catalogueUrl + ": nested deeper than 64 levels";
    struct Case {
        const char* name;
        std::string stored;
        bool digestMatches;
        std::optional<std::string> read;
        int refusals;
    };
    // Damage outranks refusal: the too deep document gives an empty text and one log line with the
    // right digest, but nullopt and no line with a wrong one.
    const Case cases[] = {
        {"as stored", large + "}", true, large + "}", 0},
        {"bad bytes mended", large + ",\"Bad\":\"\xff\"}", true, large + ",\"Bad\":\"\xEF\xBF\xBD\"}", 0},
        {"too deep", deep, true, "", 1},
        {"too deep and damaged", deep, false, std::nullopt, 0},
        {"damaged", large + "}", false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Utilities::SaveJson(c.stored, "200", folder, ".json");
        // Has to follow SaveJson(), which has just stored the matching digest.
        if (!c.digestMatches) PreferenceStore::Default().SetString("200MD5", "12345");
        _log.clear();
        std::optional<std::string> seen;
        const std::optional<std::string> text =
            LocalDataManager::GetConfigJson("SampleConfig", [&seen](const std::string& loaded) {
                const bool took = ReadSharedJson(loaded).has_value();
                if (took) seen = loaded;
                return took;
            });
        EXPECT_EQ(text, c.read) << c.name;
        EXPECT_EQ(CountLog(refusal), c.refusals) << c.name;
        // The reader takes the very text returned, mended where it had bad bytes, and none that
        // is refused.
        if (c.read && !c.read->empty()) {
            EXPECT_EQ(seen, c.read) << c.name;
        }
        // A damaged document gets neither check, because the reader may have been handed its text
        // before the digest was known.
        if (c.read && c.read->empty()) {
            EXPECT_FALSE(seen.has_value()) << c.name;
        }
    }
}

}  // namespace
}  // namespace wobblo
