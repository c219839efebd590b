#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.hpp"
#include "app/Program.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/Settings.hpp"

namespace testsupport {

namespace fs = std::filesystem;

// Runs the program headless with a fixture script (its "{out}" replaced by a scratch folder) and
// reads the screenshots it took. Points are on the 1920 by 1080 screen, from the top-left.
class ScriptRunTest : public ::testing::Test {
protected:
    ScriptRunTest() { engine::Settings::Clear(); }
    ~ScriptRunTest() override {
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

    // The fixture script with the gate's answers under this seed (the program's gate_seed) filled
    // in: "{wrong1..3}" types the first question in a wrong order, "{right1..3}" answers the
    // question then on screen, and "{next1..3}" the one the gate asks after it.
    fs::path WriteGateScript(const std::string& name, unsigned seed) {
        std::mt19937 source(seed);
        const auto first = wobblo::ParentalLockSystem::DrawQuestion(source, 3);
        const auto second = wobblo::ParentalLockSystem::DrawQuestion(source, 3);
        const auto third = wobblo::ParentalLockSystem::DrawQuestion(source, 3);
        const fs::path path = WriteScript(name);
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string script = text.str();
        const bool wrongFirst = script.find("{wrong1}") != std::string::npos;
        auto fill = [&script](const std::string& key, int digit) {
            for (std::size_t at; (at = script.find(key)) != std::string::npos;) script.replace(at, key.size(), std::to_string(digit));
        };
        for (int i = 0; i < 3; ++i) {
            fill("{wrong" + std::to_string(i + 1) + "}", first[2 - i].first);
            fill("{right" + std::to_string(i + 1) + "}", (wrongFirst ? second : first)[i].first);
            fill("{next" + std::to_string(i + 1) + "}", (wrongFirst ? third : second)[i].first);
        }
        std::ofstream(path, std::ios::trunc) << script;
        return path;
    }

    // Runs the whole program headless on `scene` with the script; returns its exit code.
    int Run(const fs::path& script, const char* scene, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"wobblo", "--headless", "--scene", scene, "--data-dir",
                                         (folder / "data").string(), "--script", script.string()};
        args.insert(args.end(), more.begin(), more.end());
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        engine::Settings::Clear();
        return wobblo::Program::Main(static_cast<int>(argv.size()), argv.data(), wobblo::RegisterAll);
    }
    std::shared_ptr<engine::Texture> Shot(const char* name) { return engine::ImageCodec::LoadFile(folder / name); }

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

    fs::path folder = fs::temp_directory_path() / ("wobblo-script-" + std::to_string(getpid()));
};


}  // namespace testsupport
