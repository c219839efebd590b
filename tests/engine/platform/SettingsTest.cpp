/*
 * Checks how settings are put together from a JSON file, the command line and the environment, and
 * which web addresses the application agrees to open. The settings tests feed argument lists to a
 * CommandLine and read the outcome back through the static Settings interface. That state is
 * shared by the whole process, so the fixture clears it before and after each test. The URL test
 * replaces the opener with a recording one and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.hpp"
#include "engine/platform/CommandLine.hpp"
#include "engine/platform/Settings.hpp"

using namespace engine;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { Settings::Clear(); }
    ~SettingsTest() override {
        Settings::Clear();
        std::filesystem::remove_all(_folder);
    }
    std::filesystem::path WriteFile(const std::string& text) {
        std::filesystem::create_directories(_folder);
        std::filesystem::path path = _folder / "settings.json";
        std::ofstream(path) << text;
        return path;
    }
    std::string Parse(std::vector<std::string> args) {
        // The first argument stands for the program name, as in main, so the options under test
        // start at index 1.
        args.insert(args.begin(), "wobblo");
        std::vector<const char*> argv;
        // These pointers borrow from the strings in args, so args must not grow or change from
        // here until Parse returns.
        for (auto& a : args) argv.push_back(a.c_str());
        return commandLine.Parse(static_cast<int>(argv.size()), argv.data());
    }

    CommandLine commandLine;

private:
    // The process id keeps test programs running side by side out of each other's files. Only
    // WriteFile creates the folder, and remove_all accepts one that was never made.
    std::filesystem::path _folder = std::filesystem::temp_directory_path() / ("wobblo-settings-" + std::to_string(getpid()));
};

TEST_F(SettingsTest, OptionsOverrideTheFileWhateverTheirOrder) {
    commandLine.AddValueOption("--content-origin", "content_origin", "URL", "");
    auto file = WriteFile(R"({"content_origin": "https://file.test", "Mail": {"server": "smtp.test", "port": 587}})");
    EXPECT_EQ(Parse({"--content-origin", "https://cli.test", "--settings", file.string(), "--headless"}), "");
    EXPECT_EQ(Settings::GetString("content_origin"), "https://cli.test");
    EXPECT_EQ(Settings::GetString("Mail.server"), "smtp.test");
    EXPECT_EQ(Settings::GetInt("Mail.port"), 587);
    EXPECT_TRUE(Settings::GetBool("headless"));
    EXPECT_EQ(Parse({"--set", "Mail.port=2525", "--data-dir=/tmp/x"}), "");
    EXPECT_EQ(Settings::GetInt("Mail.port"), 2525);
    EXPECT_EQ(Settings::GetString("Mail.server"), "smtp.test") << "overriding one key keeps its siblings";
    EXPECT_EQ(Settings::GetString("data_dir"), "/tmp/x");
}

TEST_F(SettingsTest, BadCommandLinesAreReportedAndChangeNothing) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--data-dir"}, "--data-dir needs DIR"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--set", "novalue"}, "--set needs KEY=VALUE, got 'novalue'"},
        {{"--settings", "/nonexistent/settings.json"}, "cannot read the settings file /nonexistent/settings.json: No such file or directory"},
    };
    for (const auto& [args, error] : cases) {
        EXPECT_EQ(Parse(args), error);
    }
    auto file = WriteFile("[1, 2]");
    EXPECT_NE(Parse({"--settings", file.string()}).find("is not a JSON object"), std::string::npos);
    // None of the failed lines above may have stored anything, not even the one that named
    // --data-dir without a value.
    EXPECT_FALSE(Settings::Has("data_dir"));
}

TEST_F(SettingsTest, MissingValuesComeFromTheEnvironment) {
    EXPECT_EQ(Settings::EnvironmentName("Mail.password"), "WOBBLO_MAIL_PASSWORD");
    setenv("WOBBLO_MAIL_PASSWORD", "from-env", 1);
    EXPECT_EQ(Settings::GetString("Mail.password"), "from-env");
    Settings::Override("Mail.password", "from-file");
    EXPECT_EQ(Settings::GetString("Mail.password"), "from-file");
    // The environment belongs to the process and is untouched by Settings::Clear, so the variable
    // has to be removed by hand.
    unsetenv("WOBBLO_MAIL_PASSWORD");
}

TEST(OpenURL, OnlyWebAndStoreAddressesAreOpened) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page", true},
        {"HTTP://example.org", true},
        {"market://details?id=com.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nsecond line", false},
        {"--help", false},
        {"", false},
    };
    for (auto [url, allowed] : cases) EXPECT_EQ(Application::OpenURL(url), allowed) << url;
    // Three of the addresses are allowed, so a count of three shows that the refused ones never
    // reached the opener.
    EXPECT_EQ(opened.size(), 3u);
    // The opener holds a reference to the local vector and must be dropped before that goes out of
    // scope.
    Application::SetUrlOpener(nullptr);
}

}  // namespace
