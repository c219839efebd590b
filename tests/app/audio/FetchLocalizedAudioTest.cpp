/*
 * Tests how the configuration fetch loads the voice-over clips of the chosen language into the
 * static map AudioController::AudioClips. StoreTable puts a localization table on disk and the
 * German clips on a test server, Fetch picks the language and runs the engine until a callback
 * reports, and the tests compare that outcome with the static events, the map, the request counts
 * and the log. StoreTable has to come before Fetch, except where a missing table is the case under
 * test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Connections.hpp"
#include "app/audio/AudioController.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/ContentTestSupport.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/encoding/OggVorbis.hpp"

namespace wobblo {
namespace {

class FetchLocalizedAudioTest : public testsupport::ContentTest {
protected:
    FetchLocalizedAudioTest() {
        LocalDataManager::Forget();
        // The configuration fetch reaches the voice-over fetch of the audio layers as the program connects it.
        ConnectSubsystems();
        // The events are static and outlive the fixture, while the lambdas capture it; passing
        // this as the owner lets the destructor remove them.
        ConfigManager::OnAudioCacheSuccess.AddListener([this] { ++cacheSuccesses; }, this);
        ConfigManager::OnAudioCacheFail.AddListener([this] { ++cacheFailures; }, this);
    }
    ~FetchLocalizedAudioTest() override {
        ConfigManager::OnAudioCacheSuccess.RemoveListeners(this);
        ConfigManager::OnAudioCacheFail.RemoveListeners(this);
        LocalDataManager::Forget();
    }

    static std::string Ogg(float seconds) {
        auto bytes = engine::EncodeOggVorbis(testsupport::Tone(seconds), 44100, 1);
        return {bytes.begin(), bytes.end()};
    }

    // A table of two languages whose voice-over files the test server holds; stored as the
    // configuration fetch would have stored it.
    void StoreTable(const std::string& goodjobInGerman) {
        const std::string goodjob = Serve("vo/de/goodjob.ogg", goodjobInGerman);
        const std::string awesome = Serve("vo/de/awesome.ogg", Ogg(0.4f));
        // A binding lists its URLs in the order of Languages: Deutsch is at index 1, so goodjob
        // takes the second URL. Only the German files are put on the server.
        nlohmann::ordered_json table = {
            {"Languages", {"English", "Deutsch", "Klingon"}},
            {"LocalizationTextBindings", nlohmann::ordered_json::object()},
            {"LocalizationAudioBindings",
             {{"goodjob", {Server().Url("/vo/en/goodjob.ogg"), goodjob}}, {"awesome", {Server().Url("/vo/en/awesome.ogg"), awesome}}}},
        };
        const std::string url = Server().Url("/JSONs/Localization.json");
        LocalDataManager::SaveData().MainConfigData["LocalizationData"] = url;
        // The file is named after the id of its URL, the same URL that MainConfigData now holds,
        // which is how the fetch finds the table without downloading it.
        Utilities::SaveJson(table.dump(), FileManager::GetFileId(url), FileManager::GetFilePath(url).parent_path(), ".json");
        germanGoodjob = goodjob;
        germanAwesome = awesome;
    }

    struct Outcome {
        int successes = 0;
        int failures = 0;
        std::vector<float> progress;
    };
    Outcome Fetch(const std::string& language) {
        LocalDataManager::SaveData().CurrentLanguage = language;
        // Shared ownership keeps the counters alive for a callback that runs after this function
        // has returned.
        auto outcome = std::make_shared<Outcome>();
        ConfigManager::Instance().FetchLocalizedAudio([outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; },
                                                      [outcome](float p) { outcome->progress.push_back(p); });
        RunUntil([&] { return outcome->successes + outcome->failures > 0; });
        return *outcome;
    }

    int cacheSuccesses = 0;
    int cacheFailures = 0;
    std::string germanGoodjob, germanAwesome;
};

TEST_F(FetchLocalizedAudioTest, EnglishNeedsNoDownload) {
    StoreTable(Ogg(0.5f));
    const Outcome outcome = Fetch("English");
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(cacheSuccesses, 1);
    EXPECT_TRUE(AudioController::LocalizedAudioCached);
    // Progress runs to 100 rather than 1, and with nothing to download it is reported just once.
    EXPECT_EQ(outcome.progress, std::vector<float>{100.0f});
    EXPECT_EQ(Server().CountRequests("/vo/de/goodjob.ogg"), 0);
}

TEST_F(FetchLocalizedAudioTest, AnotherLanguageDownloadsItsClipsIntoTheVoiceOverMap) {
    StoreTable(Ogg(0.5f));
    const Outcome outcome = Fetch("Deutsch");
    ASSERT_EQ(outcome.successes, 1);
    EXPECT_EQ(cacheSuccesses, 1);
    ASSERT_TRUE(AudioController::AudioClips.contains("goodjob"));
    EXPECT_EQ(AudioController::AudioClips["goodjob"]->Name(), FileManager::GetFileId(germanGoodjob));
    EXPECT_NEAR(AudioController::AudioClips["goodjob"]->Length(), 0.5f, 0.01f);
    EXPECT_EQ(AudioController::AudioClips["awesome"]->Name(), FileManager::GetFileId(germanAwesome));
    EXPECT_TRUE(FileManager::IsFileDownloaded(germanGoodjob));

    // A second fetch comes from the cache.
    Fetch("Deutsch");
    // Still one request after two fetches, although each fetch raises the success event.
    EXPECT_EQ(Server().CountRequests("/vo/de/goodjob.ogg"), 1);
    EXPECT_EQ(cacheSuccesses, 2);
}

TEST_F(FetchLocalizedAudioTest, AFileThatIsNotAudioLeavesItsTagToTheBuiltInClip) {
    for (const std::string& broken : {std::string("<html><body>Not Found</body></html>"), Ogg(0.5f).substr(0, 3000), std::string()}) {
        StoreTable(broken);
        // A null entry still counts for contains, so the check below passes only if the fetch
        // erases the tag, not if it merely adds nothing.
        AudioController::AudioClips["goodjob"] = nullptr;
        const Outcome outcome = Fetch("Deutsch");
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_FALSE(AudioController::AudioClips.contains("goodjob"));
        EXPECT_TRUE(AudioController::AudioClips.contains("awesome"));
        EXPECT_FALSE(FileManager::IsFileDownloaded(germanGoodjob)) << "not kept as a cached file";
        EXPECT_EQ(CountLog("Cannot load the audio of " + germanGoodjob), 1);
        // Each round expects exactly one log line, and the URL is the same in each.
        logLines.clear();
    }
}

TEST_F(FetchLocalizedAudioTest, ADownloadThatFailsReportsTheFailure) {
    StoreTable(Ogg(0.5f));
    // The table is already on disk, so the stop fails only the clip downloads.
    Server().Stop();
    const Outcome outcome = Fetch("Deutsch");
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(cacheFailures, 1);
    EXPECT_EQ(cacheSuccesses, 0);
    EXPECT_EQ(CountLog("Couldnt Fetch Voice Overs"), 1);
}

TEST_F(FetchLocalizedAudioTest, NoPlaceInTheTableSucceedsWithTheBuiltInClips) {
    struct Case {
        const char* what;
        bool storeTable;
        const char* language;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"a language the table does not list", true, "Esperanto", "Esperanto is not among the languages: the built-in voice-over plays"},
        {"no table at all", false, "Deutsch", "No readable localization data: the built-in voice-over plays"},
    };
    for (const Case& c : cases) {
        // Drops the table URL that the first case left in the save record; otherwise the second
        // case would find that table.
        LocalDataManager::Forget();
        logLines.clear();
        if (c.storeTable) StoreTable(Ogg(0.5f));
        // A leftover clip shows that the fetch empties the map on these paths, rather than leaving
        // it as it was.
        AudioController::AudioClips["goodjob"] = engine::AudioClip::FromSamples(testsupport::Tone(0.1f), 44100, 1, "old");
        const Outcome outcome = Fetch(c.language);
        EXPECT_EQ(outcome.successes, 1) << c.what;
        EXPECT_TRUE(AudioController::AudioClips.empty()) << c.what;
        EXPECT_EQ(CountLog(c.log), 1) << c.what;
    }
}

}  // namespace
}  // namespace wobblo
