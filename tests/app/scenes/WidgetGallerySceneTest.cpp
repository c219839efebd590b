#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/Program.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/Settings.hpp"

namespace {

namespace fs = std::filesystem;

class WidgetGallerySceneTest : public ::testing::Test {
protected:
    WidgetGallerySceneTest() { engine::Settings::Clear(); }
    ~WidgetGallerySceneTest() override {
        engine::Settings::Clear();
        fs::remove_all(folder);
    }

    // The fixture script with its output folder filled in.
    fs::path WriteScript(const std::string& name) {
        std::ifstream in(std::string(WOBBLO_FIXTURES) + "/scripts/" + name);
        std::stringstream text;
        text << in.rdbuf();
        std::string script = text.str();
        for (std::size_t at; (at = script.find("{out}")) != std::string::npos;) script.replace(at, 5, folder.string());
        fs::create_directories(folder);
        fs::path path = folder / name;
        std::ofstream(path) << script;
        return path;
    }

    int Run(const fs::path& script) {
        const std::string scriptArg = script.string(), dataArg = (folder / "data").string();
        const char* argv[] = {"wobblo", "--headless", "--scene", "WidgetGallery", "--data-dir", dataArg.c_str(),
                              "--script", scriptArg.c_str()};
        return wobblo::Program::Main(8, argv);
    }

    // The colour at a point of the 1920 by 1080 reference screen, counted from the top-left.
    static engine::Color At(const engine::Texture& shot, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * shot.GetWidth() + x) * 4;
        const auto& p = shot.Pixels();
        return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, 1};
    }
    static bool Near(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
    }
    static int DarkPixels(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += At(shot, x, y).r < 0.4f ? 1 : 0;
        return dark;
    }

    fs::path folder = fs::temp_directory_path() / ("wobblo-gallery-" + std::to_string(getpid()));
};

TEST_F(WidgetGallerySceneTest, AScriptTapsScrollsAndTypesAndTheScreenShowsIt) {
    ASSERT_EQ(Run(WriteScript("widget-gallery.txt")), 0);
    auto before = engine::ImageCodec::LoadFile(folder / "before.png");
    auto after = engine::ImageCodec::LoadFile(folder / "after.png");
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->GetWidth(), 1920);

    const engine::Color grass = engine::Color::FromHex(0x6CCB5F);
    const engine::Color sky = engine::Color::FromHex(0x4FC3F7);
    EXPECT_FALSE(Near(At(*before, 425, 605), grass)) << "Dog starts switched off";
    EXPECT_TRUE(Near(At(*after, 425, 605), grass)) << "the tap switched Dog on";
    EXPECT_FALSE(Near(At(*after, 125, 605), grass)) << "and Cat off, as one of a group";

    EXPECT_TRUE(Near(At(*before, 1460, 218), sky)) << "the first row is sky blue";
    EXPECT_FALSE(Near(At(*after, 1460, 218), sky)) << "the drag scrolled it away";

    // The name field's text area: empty (only the light placeholder) before, dark letters after.
    EXPECT_EQ(DarkPixels(*before, 110, 940, 500, 1010), 0);
    EXPECT_GT(DarkPixels(*after, 110, 940, 500, 1010), 200);
}

TEST_F(WidgetGallerySceneTest, AFailingStepEndsTheRunWithItsLine) {
    fs::create_directories(folder);
    std::ofstream(folder / "bad.txt") << "wait 2 frames\nexpect-text \"Nobody wrote this\"\n";
    EXPECT_EQ(Run(folder / "bad.txt"), 1);
    std::ofstream(folder / "broken.txt") << "wait 2 frames\ntap here\n";
    EXPECT_EQ(Run(folder / "broken.txt"), 2) << "a malformed script does not start";
}

}  // namespace
