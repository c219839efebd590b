#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/parent/ParentalLockSystem.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "app/templates/SceneKit.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

class ParentAreaProgramTest : public testsupport::ScriptRunTest {
protected:
    // The script with the answers to the gate's first two questions under this seed filled in:
    // the first one typed in a wrong order, the second one right.
    fs::path GateScript(const std::string& name, unsigned seed) {
        std::mt19937 source(seed);
        const auto first = ParentalLockSystem::DrawQuestion(source, 3);
        const auto second = ParentalLockSystem::DrawQuestion(source, 3);
        const fs::path path = WriteScript(name);
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string script = text.str();
        auto fill = [&script](const std::string& key, int digit) {
            for (std::size_t at; (at = script.find(key)) != std::string::npos;) script.replace(at, key.size(), std::to_string(digit));
        };
        fill("{wrong1}", first[2].first);
        fill("{wrong2}", first[1].first);
        fill("{wrong3}", first[0].first);
        for (int i = 0; i < 3; ++i) fill("{right" + std::to_string(i + 1) + "}", second[i].first);
        std::ofstream(path, std::ios::trunc) << script;
        return path;
    }
};

TEST_F(ParentAreaProgramTest, TheSettingsOpenOnlyThroughTheGateAndTheMusicSwitchTurnsOff) {
    const unsigned seed = 11;
    ASSERT_EQ(Run(GateScript("parent-settings.txt", seed), "MainMenu", {"--virtual-clock", "--offline", "--set", "gate_seed=" + std::to_string(seed)}), 0);
    auto musicOff = Shot("music-off.png");
    ASSERT_TRUE(musicOff);
    // The music pill is grey ("Off"), the sound pill below it still green.
    EXPECT_TRUE(Near(At(*musicOff, 480, 250), engine::Color::FromHex(0xB8B0C4)));
    EXPECT_TRUE(Near(At(*musicOff, 480, 390), scenes::Palette::Grass));
    auto back = Shot("back.png");
    ASSERT_TRUE(back);
    EXPECT_TRUE(Near(At(*back, 300, 60), scenes::Palette::Sky)) << "the menu's header is back";
}

}  // namespace
}  // namespace wobblo
