/*
 * Checks how a saved record turns into JSON text and back, how it books play time on days, and how
 * its drawing statistics and favourites list behave. The fixture puts a settable time behind
 * LocalSaveData::ClockHook, so a test moves the clock by assigning to now and then asks the record
 * again. A record takes its starting day and time when it is built, so a test that needs another
 * start sets now first. Dump gives text that is compared whole, which makes field order and number
 * format part of the check.
 */
#include "app/persistence/LocalSaveData.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/persistence/CompactJson.hpp"

namespace wobblo {
namespace {

using Json = nlohmann::ordered_json;
using Clock = LocalSaveData::Clock;

// Builds the time from local calendar fields, so the day strings the tests expect hold in whatever
// time zone the machine uses. The tm structure counts years from 1900 and months from 0: 2024
// becomes 124 and January becomes 0.
Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out whether daylight saving applies; 0 would declare
    // standard time and could shift a summer time by an hour.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

class LocalSaveDataTest : public testing::Test {
protected:
    LocalSaveDataTest() {
        // The lambda reads now when it is called, so later assignments take effect at once. The
        // hook is static and outlives the fixture, so the destructor must clear it or it would
        // keep a dangling this.
        LocalSaveData::ClockHook = [this] { return now; };
    }
    ~LocalSaveDataTest() override { LocalSaveData::ClockHook = nullptr; }

    static std::string Dump(const LocalSaveData& data) { return CompactJson::Dump(Json(data)); }

    Clock::time_point now = LocalTime(2024, 1, 15, 9, 30);
};

TEST_F(LocalSaveDataTest, WritesTheCompactDocumentInFieldOrder) {
    LocalSaveData data;
    data.AudioLayerToggle[EAudioLayer::Sound] = false;
    data.VibrationSetting = false;
    data.CurrentLanguage = "Français";
    data.MainConfigData = Json{{"CategoryCollection", "https://c.example.org/cat.json"}, {"LocalizationData", "https://c.example.org/loc.json"}};
    data.ConfigVersion = 2;
    data.InstallDate = "1705312800";
    data.DrawingsDone = 3;
    // p2 goes in before p1 and must come out first: the dictionary keeps insertion order and does
    // not sort its keys.
    data.DrawingCountDictionary["p2"] = 2;
    data.DrawingCountDictionary["p1"] = 0;
    data.FavoriteItems.AddFav("p2");
    data.FavoriteItems.AddFav("p9");
    data.FeedbackData.LocalAppSession = 4;
    data.DrawingsMade["15/01/2024"] = {"p1", "p2", "p2"};
    data.TimeSpent["15/01/2024"] = 61.5f;
    // A whole float is written with a fraction, 1200.0, while the integer DrawingsDone stays 3.
    data.TimeSpent["14/01/2024"] = 1200;

    EXPECT_EQ(Dump(data),
              R"({"AudioLayerToggle":{"Music":true,"Sound":false},"VibrationSetting":false,"AllowDownload":true,)"
              R"("Autoplay":true,"CurrentLanguage":"Français","MainConfigData":{"CategoryCollection":)"
              R"("https://c.example.org/cat.json","LocalizationData":"https://c.example.org/loc.json"},)"
              R"("ConfigVersion":2.0,"InstallDate":"1705312800","DrawingsDone":3,"DrawingCountDictionary":)"
              R"({"p2":2,"p1":0},"FavoriteItems":{"FavItemList":["p2","p9"]},"FeedbackData":{"RatingDone":false,)"
              R"("LocalAppSession":4},"DrawingsMade":{"15/01/2024":["p1","p2","p2"]},"TimeSpent":)"
              R"({"15/01/2024":61.5,"14/01/2024":1200.0}})");
}

TEST_F(LocalSaveDataTest, FloatsAreWrittenInTheirShortestFormAndReadBackExactly) {
    // Printing a float through double would expose its rounding, 0.1f as 0.10000000149011612. The
    // cases also cover zero, a negative, the largest finite float and exponents of both signs.
    const std::vector<std::pair<float, const char*>> cases{
        {2.0f, "2.0"},
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {0.0f, "0.0"},
        {-3.25f, "-3.25"},
        {16777216.0f, "16777216.0"},
        {123456.79f, "123456.79"},
        {1e20f, "1e+20"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-7f, "1e-07"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CompactJson::Dump(CompactJson::Float(value)), text);
        LocalSaveData data;
        data.ConfigVersion = value;
        EXPECT_EQ(Json::parse(Dump(data)).get<LocalSaveData>().ConfigVersion, value) << text;
    }
}

TEST_F(LocalSaveDataTest, ReadingMergesTheDocumentIntoTheDefaults) {
    // The document names one audio layer and one feedback field, and their neighbours keep their
    // defaults. A whole 2.0 is accepted for the integer DrawingsDone, and the unknown key is
    // dropped. Today's zero entry comes from the defaults, so it precedes the older day that was
    // read in.
    auto data = Json::parse(R"({"AudioLayerToggle":{"Sound":false},"TimeSpent":{"14/01/2024":30.0},)"
                            R"("DrawingsDone":2.0,"FeedbackData":{"LocalAppSession":7},"Unknown":1})")
                    .get<LocalSaveData>();
    EXPECT_EQ(Dump(data),
              R"({"AudioLayerToggle":{"Music":true,"Sound":false},"VibrationSetting":true,"AllowDownload":true,)"
              R"("Autoplay":true,"CurrentLanguage":"English","MainConfigData":{},"ConfigVersion":0.0,)"
              R"("InstallDate":"","DrawingsDone":2,"DrawingCountDictionary":{},"FavoriteItems":{"FavItemList":[]},)"
              R"("FeedbackData":{"RatingDone":false,"LocalAppSession":7},"DrawingsMade":{},)"
              R"("TimeSpent":{"15/01/2024":0.0,"14/01/2024":30.0}})");

    // Each text holds one fault that must throw instead of falling back to a default. An unknown
    // audio layer is refused although an unknown top-level key is not, and 3000000000 is refused
    // because it exceeds the 32-bit int limit of 2147483647.
    const char* refused[] = {
        "[]",
        R"({"VibrationSetting":"yes"})",
        R"({"AudioLayerToggle":{"Voice":true}})",
        R"({"DrawingsDone":2.5})",
        R"({"DrawingsDone":3000000000})",
        R"({"TimeSpent":{"15/01/2024":"60"}})",
        R"({"FavoriteItems":{"FavItemList":[1]}})",
        R"({"MainConfigData":[]})",
        R"({"CurrentLanguage":null})",
    };
    for (const char* text : refused) EXPECT_ANY_THROW(Json::parse(text).get<LocalSaveData>()) << text;
}

TEST_F(LocalSaveDataTest, TimeIsBookedOnTheDayTheRecordWasLoaded) {
    now = LocalTime(2024, 1, 15, 23, 50);
    LocalSaveData data;
    EXPECT_EQ(data.TodaysDate, "15/01/2024");

    now = LocalTime(2024, 1, 16, 0, 10);
    // From 23:50 to 0:10 is 1200 seconds, reported as 20 minutes before SaveSessionTime has been
    // called.
    EXPECT_EQ(data.GetTotalTimeSinceInstall(), "20");
    // Nothing is booked on the new day until a new span starts on it.
    EXPECT_EQ(data.GetTotalTimeSpentToday(), "0");
    data.SaveSessionTime();
    EXPECT_EQ(data.TimeSpent["15/01/2024"], 1200);
    // Uses count because operator[] would itself create the entry whose absence is being checked.
    EXPECT_EQ(data.TimeSpent.count("16/01/2024"), 0u);

    // Minutes are rounded down: 1259 seconds still give 20, and one second more gives 21.
    now += std::chrono::seconds(59);
    EXPECT_EQ(data.GetTotalTimeSinceInstall(), "20");
    now += std::chrono::seconds(1);
    EXPECT_EQ(data.GetTotalTimeSinceInstall(), "21");

    data.ResetSessionTime();
    EXPECT_EQ(data.TodaysDate, "16/01/2024");
    now += std::chrono::minutes(5);
    // After the reset the span starts at 0:11 on the new day, so five minutes later today has 5
    // and the total is the booked 20 plus 5.
    EXPECT_EQ(data.GetTotalTimeSpentToday(), "5");
    // A reset starts over without booking: the minute before it is not counted.
    EXPECT_EQ(data.GetTotalTimeSinceInstall(), "25");
}

TEST_F(LocalSaveDataTest, DrawingStatisticsCountDistinctPagesPerDay) {
    LocalSaveData data;
    EXPECT_EQ(data.GetDrawingCompletedToday(), "0");
    for (const char* id : {"a", "b", "a"}) data.IncrementDrawingMade(id);
    EXPECT_EQ(data.GetDrawingCompletedToday(), "2");
    now = LocalTime(2024, 1, 16, 8, 0);
    data.IncrementDrawingMade("a");
    EXPECT_EQ(data.GetDrawingCompletedToday(), "1");
    // A page counts once per day, not once overall: two distinct pages on the first day plus "a"
    // again on the second make 3.
    EXPECT_EQ(data.GetTotalDrawingCompleted(), "3");
    EXPECT_EQ(data.DrawingsMade["15/01/2024"], (std::vector<std::string>{"a", "b", "a"}));

    // No counts give "0", and a tie goes to the page inserted first, so b and c at 3 each give b.
    const std::vector<std::pair<std::vector<std::pair<std::string, int>>, std::string>> maximumCases{
        {{}, "0"},
        {{{"a", 2}, {"b", 2}, {"c", 1}}, "a"},
        {{{"a", 1}, {"b", 3}, {"c", 3}}, "b"},
    };
    for (const auto& [counts, expected] : maximumCases) {
        data.DrawingCountDictionary.clear();
        for (const auto& [id, count] : counts) data.DrawingCountDictionary[id] = count;
        EXPECT_EQ(data.GetMaximumUsedDrawing(), expected);
    }
}

TEST_F(LocalSaveDataTest, FavouritesKeepOneEntryPerItemInInsertionOrder) {
    FavoriteItemData favourites;
    for (const char* id : {"a", "b", "a", "c"}) favourites.AddFav(id);
    EXPECT_EQ(favourites.FavItemList, (std::vector<std::string>{"a", "b", "c"}));
    favourites.RemoveFav("b");
    // Removing an id that is not in the list must leave the list as it is.
    favourites.RemoveFav("missing");
    EXPECT_EQ(favourites.FavItemList, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace wobblo
