#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/scenes/ScriptRunFixture.hpp"
#include "engine/services/AnalyticsClient.hpp"

namespace {

namespace fs = std::filesystem;

// The whole program on the bundled sample content, with push messages dropped in while it runs.
class ServicesProgramTest : public testsupport::ScriptRunTest {
protected:
    fs::path Data() const { return folder / "data"; }
    std::vector<std::string> LogLines() const {
        std::ifstream in(Data() / "wobblo.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // "Event Key=value" per analytics line.
    std::vector<std::string> Events(const char* file) const {
        std::vector<std::string> events;
        // One line is written per parameter, so an event without parameters would not appear in
        // the result.
        for (const auto& e : engine::AnalyticsClient::ReadEvents(Data() / "analytics" / file))
            for (const auto& [key, param] : e["params"].items())
                events.push_back(e["event"].get<std::string>() + " " + key + "=" + param["value"].dump());
        return events;
    }
};

TEST_F(ServicesProgramTest, MessagesDroppedWhileRunningAreLoggedAndMovedAndOpenedCategoriesAreCounted) {
    // The inbox appears once the push client is subscribed; the messages go in from then on, the
    // way a sender would put them: written under a hidden name and renamed when whole.
    std::thread sender([inbox = Data() / "push" / "inbox"] {
        for (int i = 0; i < 3000 && !fs::is_directory(inbox); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ofstream(inbox / ".news.json") << R"({"from": "/topics/wb_all",
            "notification": {"title": "New pages!", "body": "Ten dinosaurs to colour"},
            "data": {"update": "12", "promo": "https://example.org/dinosaurs"}})";
        fs::rename(inbox / ".news.json", inbox / "news.json");
        std::ofstream(inbox / "broken.json") << R"({"data": {"promo": "https://exa)";
    });
    const int exitCode = Run(WriteScript("services-tour.txt"), "Splash");
    sender.join();
    ASSERT_EQ(exitCode, 0);

    const std::vector<std::string> log = LogLines();
    // The push client's trace is kept at debug level; the message that could not be read is a warning.
    for (const std::string trace : {"Start Checkpost 1", "SubscribeAsync completed", "Received Registration Token: ",
                                    "Firebase Messaging Initialized", "Received a new message", "title: New pages!",
                                    "body: Ten dinosaurs to colour", "from: /topics/wb_all", "data:", "  update: 12",
                                    "  promo: https://example.org/dinosaurs",
                                    "Promotion link waits for the parental gate"}) {
        EXPECT_EQ(Count(log, "debug: " + trace), 1) << trace << "\nin:\n" << testing::PrintToString(log);
    }
    EXPECT_EQ(Count(log, "warning: Push message broken.json moved to push/failed: not JSON, or cut short"), 1)
        << testing::PrintToString(log);
    EXPECT_TRUE(fs::exists(Data() / "push" / "done" / "news.json"));
    EXPECT_TRUE(fs::exists(Data() / "push" / "failed" / "broken.json"));
    EXPECT_TRUE(fs::is_empty(Data() / "push" / "inbox"));

    // Both categories as the two services take them, then the drawing counts of the quit.
    EXPECT_EQ(Events("engine.jsonl"),
              (std::vector<std::string>{R"(Drawing DrawingCategory="Animals")", R"(Drawing DrawingCategory="Sea Friends")",
                                        "Drawing DrawingsDone=0", R"(Drawing DrawingDone="0")"}));
    EXPECT_EQ(Events("app.jsonl"),
              (std::vector<std::string>{R"(Drawing DrawingCategory="Animals")", R"(Drawing DrawingCategory="SeaFriends")",
                                        R"(Drawing DrawingsDone="0")", R"(Drawing DrawingDone="0")"}));
    const auto finished = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("script finished"); });
    EXPECT_NE(std::find(finished, log.end(), "debug: Save Successful"), log.end()) << "the quit's pause saved the record";
}

}  // namespace
