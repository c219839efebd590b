/*
 * Checks the analytics manager through the two event files it writes: the engine file takes text
 * as given, while the app file takes names and values stripped of spaces and punctuation. The
 * fixture resets the default preferences and the save record before and after each test, because
 * both outlive a single test. The tests call the shared instance, read the files back as JSON and
 * compare short summary lines. The later ones pause or shut down the engine and count the save
 * messages in the log.
 */
#include "app/services/AnalyticsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/persistence/LocalDataManager.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/services/ServiceTestSupport.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class AnalyticsManagerTest : public testsupport::ServiceTest {
protected:
    AnalyticsManagerTest() {
        engine::PreferenceStore::ResetDefault();
        LocalDataManager::Forget();
    }
    ~AnalyticsManagerTest() override {
        LocalDataManager::Forget();
        engine::PreferenceStore::ResetDefault();
    }

    static std::vector<Json> EngineEvents() { return engine::AnalyticsClient::ReadEvents(AnalyticsManager::EngineEventsFile()); }
    static std::vector<Json> AppEvents() { return engine::AnalyticsClient::ReadEvents(AnalyticsManager::AppEventsFile()); }
    // "Event Key=value" for each line, the value as written.
    static std::vector<std::string> Summary(const std::vector<Json>& events) {
        // The value is dumped as JSON and followed by its type, so the text "2" and the number 2
        // stay distinct: DrawingsDone="2":text against DrawingsDone=2:integer. An event without
        // parameters gives just its name.
        std::vector<std::string> lines;
        for (const Json& e : events) {
            std::string line = e["event"].get<std::string>();
            for (const auto& [key, param] : e["params"].items())
                line += " " + key + "=" + param["value"].dump() + ":" + param["type"].get<std::string>();
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AnalyticsManagerTest, TheAppServiceGetsCleanNamesAndTheEngineServiceTheTextAsItIs) {
    AnalyticsManager::Instance().LogDrawingCategory("Animals & Pets");
    EXPECT_EQ(Summary(AppEvents()), std::vector<std::string>{R"(Drawing DrawingCategory="AnimalsPets":text)"});
    EXPECT_EQ(Summary(EngineEvents()), std::vector<std::string>{R"(Drawing DrawingCategory="Animals & Pets":text)"});
    EXPECT_FALSE(AppEvents()[0].contains("user")) << "the device's identifier stays out of analytics";
}

TEST_F(AnalyticsManagerTest, EachOperationSendsItsEventAndParameter) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.LogPaintingTool("Crayon");
    analytics.LogFeedback("Great app!");
    analytics.LogCustomEvent("read ad", "Showing", std::string("yes please"));
    analytics.LogOnInterAdsShown("ad_sa_int", "Showing", "Interstitial 1");
    // This call reaches the engine file only, which is why five calls leave five lines there and
    // four in the app file.
    analytics.LogCustomEventEngine("Opened");
    // Event names are cleaned as well as values, so "read ad" becomes "readad", but the
    // underscores of "ad_sa_int" stay.
    EXPECT_EQ(Summary(AppEvents()), (std::vector<std::string>{
                                        R"(Drawing DrawingTool="Crayon":text)",
                                        R"(Feedback FeedbackSubmitted="Greatapp":text)",
                                        R"(readad Showing="yesplease":text)",
                                        R"(ad_sa_int Showing="Interstitial1":text)",
                                    }));
    EXPECT_EQ(Summary(EngineEvents()), (std::vector<std::string>{
                                           R"(Drawing DrawingTool="Crayon":text)",
                                           R"(Feedback FeedbackSubmitted="Great app!":text)",
                                           R"(read ad Showing="yes please":text)",
                                           "Opened",
                                       }));
}

TEST_F(AnalyticsManagerTest, TheFirstOpenOfAPageEntersItWithZeroAndTheSecondMakesItOne) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // Two separate counts are kept. AddToDrawCount raises the total, and IncrementDrawingCount
    // raises the entry of one page, which starts at 0. Two opens of the same page therefore give a
    // total of 2 and an entry of 1.
    analytics.AddToDrawCount();
    analytics.IncrementDrawingCount("wobblo.sample.cat");
    EXPECT_EQ(LocalDataManager::SaveData().DrawingCountDictionary.at("wobblo.sample.cat"), 0);
    analytics.AddToDrawCount();
    analytics.IncrementDrawingCount("wobblo.sample.cat");
    EXPECT_EQ(LocalDataManager::SaveData().DrawingCountDictionary.at("wobblo.sample.cat"), 1);
    EXPECT_EQ(LocalDataManager::SaveData().DrawingsDone, 2);
    analytics.LogDrawingsDone();
    analytics.LogMostUsedDrawing();
    EXPECT_EQ(Summary(EngineEvents()), (std::vector<std::string>{R"(Drawing DrawingsDone=2:integer)",
                                                                 R"(Drawing DrawingDone="wobblo.sample.cat":text)"}));
    // The app service gets the count as text, where the engine service gets an integer, and the
    // page's identifier loses its dots.
    EXPECT_EQ(Summary(AppEvents()), (std::vector<std::string>{R"(Drawing DrawingsDone="2":text)",
                                                              R"(Drawing DrawingDone="wobblosamplecat":text)"}));
}

TEST_F(AnalyticsManagerTest, GoingToTheBackgroundAndComingBackSavesTwiceAndSendsTheDrawingEventsTwice) {
    AnalyticsManager::Instance().AddToDrawCount();
    engine.RunFrames(2);
    // Pausing and resuming each save the record and send both drawing events, so one round trip
    // gives two saves and four events per file.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(CountLog("Save Successful"), 2);
    // The total was raised without entering any page, so there is no most used drawing and "0" is
    // sent in its place.
    const std::vector<std::string> twice = {R"(Drawing DrawingsDone=1:integer)", R"(Drawing DrawingDone="0":text)",
                                            R"(Drawing DrawingsDone=1:integer)", R"(Drawing DrawingDone="0":text)"};
    EXPECT_EQ(Summary(EngineEvents()), twice);
    EXPECT_EQ(Summary(AppEvents()).size(), 4u);
    // What was saved is what the next run reads.
    LocalDataManager::Forget();
    // The record in memory was just dropped, so this value can only come from storage.
    EXPECT_EQ(LocalDataManager::SaveData().DrawingsDone, 1);
}

TEST_F(AnalyticsManagerTest, TheFilesRotateAtTheSizeOfTheSetting) {
    engine::Settings::Override("analytics_rotate_bytes", "600");
    for (int i = 0; i < 10; ++i) AnalyticsManager::Instance().LogPaintingTool("Crayon");
    // Cleared before the checks, because a failing ASSERT leaves the function at once and would
    // carry the small limit into later tests.
    engine::Settings::Clear();
    for (const fs::path& file : {AnalyticsManager::AppEventsFile(), AnalyticsManager::EngineEventsFile()}) {
        const fs::path older = file.string() + ".1";
        ASSERT_TRUE(fs::exists(older)) << file;
        // Ten events are more than one file may hold, so an older file must exist. Neither may
        // exceed 600 bytes, which means the file is rotated before a line would take it past the
        // limit, not after.
        EXPECT_LE(fs::file_size(older), 600u);
        EXPECT_LE(fs::file_size(file), 600u);
    }
}

TEST_F(AnalyticsManagerTest, QuittingSavesTheRecordOnce) {
    AnalyticsManager::Instance().AddToDrawCount();
    engine.Shutdown();
    // The quit's save runs beside the teardown; reading the stored record waits for it.
    const std::optional<LocalSaveData> stored = LocalDataManager::Load();
    // Asserted rather than expected, since the next line dereferences the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->DrawingsDone, 1);
    // A quit saves a single time, unlike the pause and resume above, which save once each.
    EXPECT_EQ(CountLog("Save Successful"), 1);
}

}  // namespace
}  // namespace wobblo
