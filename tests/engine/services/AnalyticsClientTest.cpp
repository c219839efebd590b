/*
 * Checks the event log that analytics writes as one JSON object per line, by logging events to a
 * file in the test's data folder and reading them back. The tests follow a file through its life:
 * typed parameters, the move to a second file at the size limit, a last line left half written,
 * and a path that cannot be opened. Together they hold the rule that a bad line or a bad file
 * costs only the events it touches and never stops the caller.
 */
#include "engine/services/AnalyticsClient.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/ServiceTestSupport.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public testsupport::ServiceTest {
protected:
    const fs::path& root = dataFolder;
};

TEST_F(AnalyticsClientTest, EachEventIsOneLineWithTypedParameters) {
    // A limit of 0 does not move the file aside: all three events are read back from the one file.
    AnalyticsClient client(root / "analytics" / "engine.jsonl", 0);
    client.SetUserId("device-1");
    ASSERT_TRUE(client.LogEvent("Drawing", {{"DrawingCategory", std::string("Animals & Pets")}}));
    // The type of the C++ value decides the "type" written to the file, hence the LL suffix for an
    // integer and the explicit std::string above.
    ASSERT_TRUE(client.LogEvent("Drawing", {{"DrawingsDone", 3LL}, {"Share", 0.5}}));
    ASSERT_TRUE(client.LogEvent("Opened"));

    auto events = AnalyticsClient::ReadEvents(client.File());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "Drawing");
    EXPECT_EQ(events[0]["user"], "device-1");
    EXPECT_EQ(events[0]["params"]["DrawingCategory"], (nlohmann::json{{"type", "text"}, {"value", "Animals & Pets"}}));
    EXPECT_EQ(events[1]["params"]["DrawingsDone"], (nlohmann::json{{"type", "integer"}, {"value", 3}}));
    EXPECT_EQ(events[1]["params"]["Share"]["type"], "number");
    EXPECT_TRUE(events[2]["params"].empty());
    // The closing Z marks the time as UTC.
    EXPECT_TRUE(events[2]["time"].get<std::string>().ends_with("Z"));
    const std::string text = ReadText(client.File());
    // Three line ends for three events: each line is finished as it is written, and none is broken
    // by its contents.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(AnalyticsClientTest, AFileAtItsLimitMovesAsideAndANewOneBegins) {
    const fs::path file = root / "app.jsonl";
    AnalyticsClient client(file, 400);
    int written = 0;
    // Ends when the moved file appears; the bound of 100 keeps the loop from running on if it
    // never does.
    while (!fs::exists(fs::path(file.string() + ".1")) && written < 100) {
        // Each line holds 40 characters of value alone, so fewer than ten fit into 400 bytes and
        // the move comes early.
        ASSERT_TRUE(client.LogEvent("Event" + std::to_string(written++), {{"Key", std::string(40, 'x')}}));
    }
    ASSERT_LT(written, 100);
    EXPECT_LE(fs::file_size(file.string() + ".1"), 400u);
    // Nothing is lost at the switch: the old file and the new one hold every event once.
    auto older = AnalyticsClient::ReadEvents(file.string() + ".1");
    auto newer = AnalyticsClient::ReadEvents(file);
    ASSERT_EQ(older.size() + newer.size(), static_cast<std::size_t>(written));
    // The event that no longer fitted caused the move, so it is the last one in the new file.
    EXPECT_EQ(newer.back()["event"], "Event" + std::to_string(written - 1));
}

TEST_F(AnalyticsClientTest, ALineCutByACrashIsSkippedAndTheNextEventStartsAfreshLine) {
    const fs::path file = root / "engine.jsonl";
    // The second line breaks off without a line end. Appended straight to it, the next event would
    // become part of the broken line and be lost with it. The unnamed stream closes at the end of
    // this statement, so the client finds the text on disk.
    std::ofstream(file) << R"({"time":"x","event":"Whole","params":{}})" << "\n" << R"({"time":"x","eve)";
    AnalyticsClient client(file, 0);
    ASSERT_TRUE(client.LogEvent("AfterTheCrash"));
    auto events = AnalyticsClient::ReadEvents(file);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "Whole");
    EXPECT_EQ(events[1]["event"], "AfterTheCrash");
}

TEST_F(AnalyticsClientTest, AFileThatCannotBeWrittenDropsEventsWithOneLogLine) {
    // A folder where the file should be: nobody, not even the superuser, appends to it.
    fs::create_directories(root / "analytics" / "app.jsonl");
    AnalyticsClient client(root / "analytics" / "app.jsonl", 0);
    EXPECT_FALSE(client.LogEvent("One"));
    EXPECT_FALSE(client.LogEvent("Two"));
    int dropped = 0;
    // Each line that contains the phrase adds 1; the second failed event must add none.
    for (const std::string& line : logLines) dropped += line.find("are dropped") != std::string::npos;
    EXPECT_EQ(dropped, 1);
}

}  // namespace
}  // namespace engine
