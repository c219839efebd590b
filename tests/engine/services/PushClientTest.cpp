/*
 * Drives the push client through its folders: a test writes files into the inbox, runs engine
 * frames, and checks what the listener got, where the files ended up and what was logged. The
 * fixture adds its listener at construction and collects messages in `received`. Files are left
 * alone until a topic is subscribed, so Subscribe comes before a message can be expected. Files
 * taken as messages end in done, refused ones in failed.
 */
#include "engine/services/PushClient.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/ServiceTestSupport.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PushClientTest : public testsupport::ServiceTest {
protected:
    PushClientTest() {
        PushClient::MessageReceived().AddListener([this](const PushMessage& m) { received.push_back(m); });
    }
    // PushClient is used through static calls, so it outlasts the fixture. This body runs before
    // `received` is destroyed, the vector the listener writes to through its captured this.
    ~PushClientTest() override { PushClient::Reset(); }

    // Runs frames until the callback has set the result. A failed ASSERT leaves only this helper:
    // the calling test is marked failed but carries on.
    void Subscribe() {
        std::optional<PushClient::TaskResult> result;
        PushClient::SubscribeAsync("wb_all", [&](const PushClient::TaskResult& r) { result = r; });
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(result->IsCompleted());
    }
    fs::path Inbox() const { return PushClient::Folder() / "inbox"; }
    // Throws if the folder is not there, so ask fs::exists first where it may be missing. The
    // names are sorted because directory_iterator gives them in no fixed order, and the tests
    // compare whole lists.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<PushMessage> received;
};

TEST_F(PushClientTest, AMessageDroppedWhileRunningIsHandedOnOnceAndMovedToDone) {
    Subscribe();
    engine.RunFrames(3);
    WriteText(Inbox() / "hello.json", R"({"from": "tests", "data": {"update": "12"}})");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].From, "tests");
    EXPECT_TRUE(Names(Inbox()).empty());
    EXPECT_EQ(Names(PushClient::Folder() / "done"), std::vector<std::string>{"hello.json"});
    // Time for a second pick-up to show itself: the count must still be 1 afterwards.
    engine.RunFrames(180);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(PushClientTest, WhatIsNotAMessageGoesToFailedWithOneLogLineAndTheRestGoOn) {
    Subscribe();
    // The text ends inside a string, with both objects still open. The prefixes sort the two bad
    // files ahead of the good one, and no frames run between its arrival and the check of failed,
    // so they must have been moved by then.
    WriteText(Inbox() / "a-broken.json", R"({"data": {"promo": "https://exa)");
    // Well-formed JSON, so size alone can refuse it: 70 * 1024 = 71680 letters against a limit of
    // 64 * 1024 = 65536 bytes.
    WriteText(Inbox() / "b-huge.json", "{\"from\": \"" + std::string(70 * 1024, 'x') + "\"}");
    WriteText(Inbox() / "c-good.json", R"({"from": "after"})");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].From, "after");
    EXPECT_EQ(Names(PushClient::Folder() / "failed"), (std::vector<std::string>{"a-broken.json", "b-huge.json"}));
    EXPECT_EQ(CountLog("Push message a-broken.json moved to push/failed: not JSON, or cut short"), 1);
    EXPECT_EQ(CountLog("Push message b-huge.json moved to push/failed: larger than 64 KB"), 1);
}

struct Intruder {
    const char* name;
    // Makes `entry` in the inbox; `outside` is a whole message kept outside the inbox.
    void (*make)(const fs::path& entry, const fs::path& outside);
    const char* problem;
};

TEST_F(PushClientTest, OnlyRegularFilesOfTheInboxOwnAreReadAndEverythingElseGoesToFailedUnread) {
    Subscribe();
    const fs::path outside = dataFolder / "elsewhere.json";
    // A whole message, so if a link to it were followed it would arrive as a second entry in
    // `received` and break the count of 1 below.
    WriteText(outside, R"({"notification": {"title": "From elsewhere"}})");
    const Intruder intruders[] = {
        {"link-elsewhere.json", [](const fs::path& e, const fs::path& o) { fs::create_symlink(o, e); },
         "a symbolic link, not read"},
        {"link-shadow.json", [](const fs::path& e, const fs::path&) { fs::create_symlink("/etc/shadow", e); },
         "a symbolic link, not read"},
        {"hard-link.json", [](const fs::path& e, const fs::path& o) { fs::create_hard_link(o, e); },
         "a file with other names (hard links), not read"},
        {"pipe.json", [](const fs::path& e, const fs::path&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); },
         "not a regular file, not read"},
        {"folder.json", [](const fs::path& e, const fs::path&) { fs::create_directory(e); }, "not a regular file, not read"},
    };
    // The pipe has no writer, so a client that simply opened it for reading would block the test.
    for (const Intruder& intruder : intruders) intruder.make(Inbox() / intruder.name, outside);
    WriteText(Inbox() / "z-good.json", R"({"from": "after"})");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    engine.RunFrames(70);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].From, "after");
    for (const Intruder& intruder : intruders) {
        SCOPED_TRACE(intruder.name);
        EXPECT_EQ(CountLog(std::string("Push message ") + intruder.name + " moved to push/failed: " + intruder.problem), 1);
        const fs::path failed = PushClient::Folder() / "failed" / intruder.name;
        // symlink_status looks at the entry itself, where exists on the path would follow a link
        // and answer for its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(failed)));
    }
    // The links went as links: what they point to stays where it was.
    EXPECT_TRUE(fs::is_symlink(PushClient::Folder() / "failed" / "link-shadow.json"));
    EXPECT_EQ(ReadText(outside), R"({"notification": {"title": "From elsewhere"}})");
    EXPECT_TRUE(Names(Inbox()).empty());
}

TEST_F(PushClientTest, AFileNameCannotForgeALineInTheLogFile) {
    const fs::path logFile = dataFolder / "wobblo.log";
    Log::OpenFile(logFile);
    Subscribe();
    // Written raw, the line feed in this name would turn the rest of it into a log line of its own
    // beginning with "error: ".
    WriteText(Inbox() / "x\nerror: the save record is lost\r\x1b[2J.json", "not json");
    ASSERT_TRUE(RunUntil([&] { return fs::exists(PushClient::Folder() / "failed") && !Names(PushClient::Folder() / "failed").empty(); }));
    Log::OpenFile({});
    std::ifstream in(logFile);
    std::vector<std::string> lines;
    // getline splits at line feeds only, so a raw carriage return would stay in the line for the
    // check below to find.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int pushLines = 0;
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("error: ")) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        pushLines += line.starts_with("warning: Push message ") ? 1 : 0;
    }
    EXPECT_EQ(pushLines, 1);
    EXPECT_EQ(CountLog("Push message x\\nerror: the save record is lost\\r\\x1b[2J.json moved to push/failed: not JSON, "
                       "or cut short"),
              1);
}

TEST_F(PushClientTest, HiddenFilesAreLeftForTheirSenderToFinish) {
    Subscribe();
    WriteText(Inbox() / ".half.json", R"({"from": "whole now"})");
    engine.RunFrames(130);
    EXPECT_TRUE(received.empty());
    // A rename within one folder changes the name in one step, so the file shows up under its
    // visible name already whole.
    fs::rename(Inbox() / ".half.json", Inbox() / "whole.json");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
}

TEST_F(PushClientTest, AFileOfTheSameNameAsAHandledOneIsStillHandled) {
    Subscribe();
    for (int i = 0; i < 2; ++i) {
        WriteText(Inbox() / "same.json", "{\"from\": \"" + std::to_string(i) + "\"}");
        // The second file waits until the first is handled; written earlier, it would overwrite
        // the first in the inbox.
        ASSERT_TRUE(RunUntil([&] { return received.size() == static_cast<std::size_t>(i + 1); }));
    }
    // The second file gets "-1" before its extension, and comes first in the list because '-'
    // sorts before '.'.
    EXPECT_EQ(Names(PushClient::Folder() / "done"), (std::vector<std::string>{"same-1.json", "same.json"}));
}

TEST_F(PushClientTest, NothingIsPickedUpBeforeATopicIsSubscribed) {
    WriteText(Inbox() / "early.json", "{}");
    engine.RunFrames(130);
    EXPECT_TRUE(received.empty());
    Subscribe();
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
}

TEST_F(PushClientTest, TheTokenComesOnceAfterTheFirstSubscription) {
    std::vector<std::string> tokens;
    PushClient::TokenReceived().AddListener([&](const std::string& t) { tokens.push_back(t); });
    Subscribe();
    Subscribe();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    // Kept nowhere: not in the data folder.
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadText(entry.path()).find(tokens[0]), std::string::npos);
    }
}

TEST_F(PushClientTest, ABadTopicNameFaultsWithTheServicesErrorName) {
    std::optional<PushClient::TaskResult> result;
    PushClient::SubscribeAsync("wb all!", [&](const PushClient::TaskResult& r) { result = r; });
    EXPECT_FALSE(result) << "continuations come in a later frame";
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->IsFaulted());
    ASSERT_EQ(result->Errors.size(), 1u);
    EXPECT_EQ(result->Errors[0].Code, "InvalidTopicName");
    EXPECT_FALSE(PushClient::IsSubscribed("wb all!"));
}

TEST_F(PushClientTest, DependenciesAreAvailableWhenThePushFoldersCanBeMade) {
    std::optional<PushClient::DependencyStatus> status;
    PushClient::CheckAndFixDependenciesAsync([&](const PushClient::TaskResult&, PushClient::DependencyStatus s) { status = s; });
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, PushClient::DependencyStatus::Available);
    // No topic is subscribed and no file refused here, so the folder must come from the check
    // itself.
    EXPECT_TRUE(fs::is_directory(PushClient::Folder() / "failed"));
}

}  // namespace
}  // namespace engine
