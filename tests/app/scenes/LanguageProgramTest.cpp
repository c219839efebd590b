/*
 * Runs the program in a chosen language and checks the texts it displays, not its pixels. The
 * scripts dump visible texts as JSON lines into the test folder, and the tests gather them after
 * the run to compare them with the rules of the pseudo locale or with the sample's localization
 * table. The system language comes from environment variables shared by the whole test process, so
 * the fixture saves them before a test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

// One visible text as the script's dump-texts saw it.
struct ShownText {
    // The dump file's name without its extension.
    std::string screen;
    std::string object;
    std::string text;
    bool cut = false;
    // Entered by the user, so exempt from the translation check but not from the check for cut
    // texts.
    bool typed = false;
};

class LanguageProgramTest : public testsupport::ScriptRunTest {
protected:
    LanguageProgramTest() {
        for (std::size_t i = 0; i < 3; ++i) {
            // The value is copied into a string because a later setenv or unsetenv may invalidate
            // the pointer getenv returned.
            const char* value = std::getenv(kLocaleVariables[i]);
            _saved[i] = value == nullptr ? std::nullopt : std::optional<std::string>(value);
        }
    }
    ~LanguageProgramTest() override {
        for (std::size_t i = 0; i < 3; ++i) {
            // A variable that was set but empty is restored as empty; one that was not set is
            // removed again.
            if (_saved[i]) ::setenv(kLocaleVariables[i], _saved[i]->c_str(), 1);
            else ::unsetenv(kLocaleVariables[i]);
        }
    }
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they must be cleared for LANG to
    // decide. Call this before Run.
    static void SystemLocale(const char* lang) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang, 1);
    }

    // Every text of every dump the script wrote, named by the screen it was taken on.
    std::vector<ShownText> Dumps() const {
        std::vector<ShownText> shown;
        // Looks at the folder itself and not its subfolders, so .jsonl files the program writes
        // under its data folder are not mistaken for dumps.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".jsonl") continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                // A malformed line or a missing key throws, which fails the test instead of
                // dropping a text unnoticed.
                const nlohmann::json json = nlohmann::json::parse(line);
                shown.push_back({entry.path().stem().string(), json.at("object"), json.at("text"), json.at("cut"), json.at("typed")});
            }
        }
        return shown;
    }
    static nlohmann::json Table() {
        std::ifstream in(fs::path(WOBBLO_SAMPLE_CONTENT) / "zp/coloring/JSONs/Localization.json");
        return nlohmann::json::parse(in);
    }
    std::unique_ptr<testsupport::NginxServer> StartSite() {
        auto site = testsupport::SampleSiteServer(folder / "site");
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // recorded and the test carries on.
        EXPECT_TRUE(site->Start()) << site->LastError();
        return site;
    }

    static constexpr const char* kLocaleVariables[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> _saved[3];
};

TEST_F(LanguageProgramTest, InThePseudoLocaleEveryScreenShowsOnlyBracketedTextsThatFitTheirBoxes) {
    auto site = StartSite();
    const unsigned seed = 11;
    // The script and the program must get the same seed, so that what the script enters suits the
    // gate the program shows.
    ASSERT_EQ(Run(WriteGateScript("pseudo-locale-tour.txt", seed), "Splash",
                  {"--virtual-clock", "--content-origin", site->Origin(), "--set", "pseudo_locale=qps", "--set",
                   "gate_seed=" + std::to_string(seed)}),
              0);
    const std::vector<ShownText> shown = Dumps();
    std::set<std::string> screens;
    for (const ShownText& s : shown) screens.insert(s.screen);
    // Names are collected from texts, so a dump without a single line would be missing from this
    // count.
    EXPECT_EQ(screens.size(), 30u) << "every screen of the tour was dumped";
    const std::regex letter(R"([A-Za-z])");
    for (const ShownText& s : shown) {
        // Comes before the skip below, so numbers and typed texts have to fit as well.
        EXPECT_FALSE(s.cut) << s.screen << ": " << s.object << " cuts \"" << s.text << "\"";
        // Numbers, prices and what the user typed are not the program's words.
        if (s.typed || !std::regex_search(s.text, letter)) continue;
        // The brackets may stand anywhere, so a bracketed word joined to a number, as in "3
        // [Abc]", passes.
        EXPECT_TRUE(s.text.find('[') != std::string::npos && s.text.find(']') != std::string::npos)
            << s.screen << ": " << s.object << " shows \"" << s.text << "\" past the table";
    }
}

TEST_F(LanguageProgramTest, AFirstStartOnAGermanSystemLeavesNoEnglishLabelOnTheMenuOrTheColoringScreen) {
    auto site = StartSite();
    SystemLocale("de_DE.UTF-8");
    ASSERT_EQ(Run(WriteScript("german-first-start.txt"), "Splash", {"--virtual-clock", "--content-origin", site->Origin()}), 0);
    // The English of every entry whose German differs ("OK" is OK in both).
    const nlohmann::json table = Table();
    // Guards the column index used below: position 1 of an entry must be its German.
    ASSERT_EQ(table.at("Languages")[1], "Deutsch");
    std::set<std::string> english;
    for (const auto& [tag, perLanguage] : table.at("LocalizationTextBindings").items())
        if (perLanguage[0] != perLanguage[1]) english.insert(perLanguage[0].get<std::string>());
    const std::vector<ShownText> shown = Dumps();
    std::set<std::string> texts;
    for (const ShownText& s : shown) {
        texts.insert(s.text);
        // Compares whole texts, not words within them.
        EXPECT_FALSE(english.contains(s.text)) << s.screen << ": " << s.object << " still says \"" << s.text << "\"";
    }
    // The loop above would also pass on an empty dump; these show that German texts really
    // appeared.
    EXPECT_TRUE(texts.contains("Such dir ein Bild zum Malen aus!"));
    EXPECT_TRUE(texts.contains("Tiere"));
    EXPECT_TRUE(texts.contains("Füllen")) << "the fill tool";
    EXPECT_TRUE(texts.contains("Pinselgröße"));
}

}  // namespace
}  // namespace wobblo
