#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/colouring/ColoringScreenFixture.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace testsupport {

namespace fs = std::filesystem;

class IconedSquare : public testsupport::SquarePage {
public:
    IconedSquare() { iconId = "tile-id"; }
};

// The colouring screen on a data folder of its own, so saved pictures can be looked at.
class SavingTest : public ColoringScreenTest {
protected:
    SavingTest() {
        wobblo::SaveCamera::SetCurrentSave(nullptr);
        // The gallery album goes into a home of the test's own.
        if (const char* home = std::getenv("HOME")) _home = home;
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) _config = config;
        ::setenv("HOME", (_root / "home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ~SavingTest() override {
        ::setenv("HOME", _home.c_str(), 1);
        if (!_config.empty()) ::setenv("XDG_CONFIG_HOME", _config.c_str(), 1);
        wobblo::SaveCamera::SetCurrentSave(nullptr);
    }

    fs::path Image(const std::string& name) const { return wobblo::Utilities::SavePath() / "Image" / name; }
    wobblo::SaveCamera* Camera() { return canvas->GetSceneObject().GetComponent<wobblo::SaveCamera>(); }
    // A red stroke across the middle area of the square page, written before the call returns.
    void PaintRed() {
        line->color = engine::Color(1, 0, 0, 1);
        Stroke({120, 120}, {200, 120});
        Camera()->WaitForSaves();
    }
    static std::shared_ptr<engine::Texture> Decode(const fs::path& path) {
        auto bytes = engine::AtomicFile::Read(path);
        return bytes ? engine::ImageCodec::Decode(*bytes) : nullptr;
    }
    static bool Reddish(const engine::Texture& texture, int x, int y) {
        const std::uint8_t* p = texture.PixelAt(x, y);
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    }
    void Leave() {
        engine::SceneManager::LoadScene("MainMenu");
        engine.RunFrames(3);
    }

    std::string _home;
    std::string _config;
};

}  // namespace testsupport
