/*
 * Checks what a log call leaves on standard error, in the log file and in an added sink. The
 * console test points descriptor 2 at a temporary file, logs one line per level and restores the
 * descriptor before reading both files back. The other tests cover the escaping of control
 * characters, by itself and through a sink.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one line of each level writes on the console (standard error) and into the log file.
TEST(LogLevels, TheConsoleShowsInfoAndUpAndTheFileEveryLine) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("wobblo-log-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path console = folder / "console.txt";

    std::fflush(stderr);
    // The duplicate keeps the real standard error reachable while descriptor 2 points at the
    // capture file.
    const int saved = ::dup(2);
    std::FILE* capture = std::fopen(console.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    Log::SetConsoleEnabled(true);
    Log::OpenFile(folder / "wobblo.log");
    Log::Debug("step one done");
    Log::Info("content from here");
    Log::Warning("a picture is missing");
    Log::Error("cannot write the record");
    Log::OpenFile({});
    Log::SetConsoleEnabled(false);
    // Text still buffered in stderr must reach the capture file before descriptor 2 goes back to
    // its old target.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);

    EXPECT_EQ(ReadAll(console), "content from here\nwarning: a picture is missing\nerror: cannot write the record\n");
    EXPECT_EQ(ReadAll(folder / "wobblo.log"),
              "debug: step one done\ncontent from here\nwarning: a picture is missing\nerror: cannot write the record\n");
    fs::remove_all(folder);
}

struct EscapeCase {
    std::string text;
    std::string written;
};

TEST(LogTest, ControlCharactersAreWrittenEscapedAndEverythingElseAsItIs) {
    // The length 9 is passed because a string built from the bare literal would end at its NUL. An
    // escaped two-byte character is written byte by byte, so U+009B becomes \xc2\x9b, while a
    // backslash in the input is not doubled.
    const EscapeCase cases[] = {
        {"plain ASCII, Grüße, ✓ and \\ stay", "plain ASCII, Grüße, ✓ and \\ stay"},
        {"a\nerror: forged", "a\\nerror: forged"},
        {"cr\r tab\t", "cr\\r tab\\t"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        // U+009B, the one-byte CSI of some terminals, and U+00A0 beside it.
        {"\xc2\x9b" "31m\xc2\xa0", "\\xc2\\x9b" "31m\xc2\xa0"},
        // A lone lead byte at the end is not a character at all.
        {"end\xc2", "end\xc2"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(Log::Escape(c.text), c.written) << c.written;
}

TEST(LogTest, OneCallIsOneLineForEverySink) {
    std::vector<std::string> lines;
    // The sink copies the view into a string, as the view need not outlive the call. It receives
    // the level as a separate argument, so the expected line has no "warning: " in front.
    const int sink = Log::AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Log::Warning("Push message a\nerror: forged.json moved");
    // The sink refers to the local vector, so it has to be gone before the test returns.
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"Push message a\\nerror: forged.json moved"});
}

}  // namespace
}  // namespace engine
