/*
 * Starts the real program as a child process with bad settings and checks its exit code, its
 * standard error and that no log file appeared. The fixture owns a scratch folder; Run launches
 * the program there, waits for it and returns an Outcome. The test walks a table of bad starts
 * through Run and ends with a good one, which shows that the refusals come from the settings and
 * not from the way the program is launched.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "support/ScratchFolder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One row of the table: a label for failure output, the options added to the usual ones, and the
// exact text standard error must begin with.
struct BadStart {
    const char* name;
    std::vector<std::string> options;
    std::string said;
};

class ProgramOptionsTest : public ::testing::Test {
protected:
    ProgramOptionsTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-options-XXXXXX").string();
        folder = testsupport::MakeScratchFolder(pattern);
    }
    ~ProgramOptionsTest() override { fs::remove_all(folder); }

    // The code stays -1 when the program could not be spawned or had to be killed, so neither can
    // pass for a real exit code.
    struct Outcome {
        int code = -1;
        std::string said;
    };

    // The program in a process of its own; one that is still running after a minute is stopped
    // and counts as a failure, so a start that never ends cannot hang the suite.
    Outcome Run(const std::vector<std::string>& options) {
        // The caller's options follow the defaults, so a case can give --frames again with a value
        // of its own.
        std::vector<std::string> args = {WOBBLO_PROGRAM, "--headless", "--virtual-clock", "--frames", "3"};
        args.insert(args.end(), options.begin(), options.end());
        // posix_spawn wants a null-ended array of writable C strings. The pointers lead into args,
        // which must not change or go away before the spawn.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errors = (folder / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 of the child goes to a file. O_TRUNC empties it at each run, so a message
        // from an earlier case cannot be read as this one's.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome outcome;
        const int spawned = posix_spawn(&pid, WOBBLO_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return outcome;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
        // deadline between naps of 20 milliseconds.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                // Collects the killed child so that it does not stay behind as a zombie.
                waitpid(pid, &status, 0);
                outcome.said = "still running after a minute";
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A death by signal is reported the way a shell does it: signal 11 gives 139, which cannot
        // be mistaken for the expected 2.
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        outcome.said = text.str();
        return outcome;
    }

    fs::path folder;
};

TEST_F(ProgramOptionsTest, EachBadSettingIsOneClearMessageAndExitTwoBeforeAnythingStarts) {
    // Only a path so far; the test itself does not create this folder.
    const fs::path data = folder / "data";
    const fs::path settingsFolder = folder / "settings-folder";
    fs::create_directories(settingsFolder);
    // An object in an object, 200 deep: a JSON object as a settings file must be, only too deep.
    const fs::path deep = folder / "deep.json";
    {
        std::ofstream out(deep);
        for (int i = 0; i < 200; ++i) out << "{\"a\":";
        out << "1";
        for (int i = 0; i < 200; ++i) out << "}";
    }
    const fs::path dataFile = folder / "data-file";
    std::ofstream(dataFile) << "not a folder";
    const std::string dataDir = data.string();

    const BadStart cases[] = {
        {"a folder as settings file", {"--data-dir", dataDir, "--settings", settingsFolder.string()},
         "wobblo: cannot read the settings file " + settingsFolder.string() + ": it is a folder\n"},
        {"settings nested too deep", {"--data-dir", dataDir, "--settings", deep.string()},
         "wobblo: the settings file " + deep.string() + " is nested deeper than 64 levels\n"},
        {"a data folder that is a file", {"--data-dir", dataFile.string()},
         "wobblo: the data folder " + dataFile.string() + " is not a folder\n"},
        {"frames not a number", {"--data-dir", dataDir, "--frames", "abc"},
         "wobblo: --frames needs a whole number, 0 or more, not 'abc'\n"},
        {"frames below zero", {"--data-dir", dataDir, "--frames", "-5"},
         "wobblo: --frames needs a whole number, 0 or more, not '-5'\n"},
        {"a port past the last", {"--data-dir", dataDir, "--set", "sample_content_port=70000"},
         "wobblo: sample_content_port needs a whole number, from 0 to 65535, not '70000'\n"},
        {"a mail timeout of no time", {"--data-dir", dataDir, "--set", "mail.timeout_seconds=0"},
         "wobblo: mail.timeout_seconds needs a whole number, from 1 to 3600, not '0'\n"},
    };
    for (const BadStart& bad : cases) {
        SCOPED_TRACE(bad.name);
        const Outcome outcome = Run(bad.options);
        EXPECT_EQ(outcome.code, 2);
        // The message first; the usage may follow it, nothing else is said.
        EXPECT_TRUE(outcome.said.starts_with(bad.said)) << outcome.said;
        // The expected text has its own prefix at position 0, so a search from 1 finds a second
        // message only.
        EXPECT_EQ(outcome.said.find("wobblo: ", 1), std::string::npos) << outcome.said;
        EXPECT_FALSE(fs::exists(data / "wobblo.log")) << "nothing started";
    }
    // The same start with good values runs.
    EXPECT_EQ(Run({"--data-dir", dataDir, "--frames", "3", "--set", "sample_content_port=0"}).code, 0);
}

}  // namespace
