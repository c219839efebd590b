#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    const fs::path folder = fs::temp_directory_path() / ("wobblo-log-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path console = folder / "console.txt";

    std::fflush(stderr);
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
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);

    EXPECT_EQ(ReadAll(console), "content from here\nwarning: a picture is missing\nerror: cannot write the record\n");
    EXPECT_EQ(ReadAll(folder / "wobblo.log"),
              "debug: step one done\ncontent from here\nwarning: a picture is missing\nerror: cannot write the record\n");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
