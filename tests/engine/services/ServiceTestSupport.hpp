/*
 * Runs service tests against an engine whose data folder is a fresh temporary directory. The base
 * fixture is built before the constructor redirects DataFolder, and the destructor lifts the
 * redirection before deleting the directory. In between, tests pump frames until a condition holds
 * and inspect files and log lines.
 */
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/net/HttpClient.hpp"
#include "engine/platform/DataFolder.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

// An engine on the virtual clock with a data folder of its own.
class ServiceTest : public EngineTest {
protected:
    ServiceTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblo-service-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so pattern then holds the real name; on failure
        // dataFolder stays empty.
        if (::mkdtemp(pattern.data()) != nullptr) dataFolder = pattern;
        engine::DataFolder::Override(dataFolder);
    }
    ~ServiceTest() override {
        engine::DataFolder::Override({});
        std::filesystem::remove_all(dataFolder);
    }

    // Frames until `done`, sleeping on network transfers in between; the deadline only keeps a
    // broken build from hanging.
    bool RunUntil(const std::function<bool()>& done) {
        // Wall time, since the engine's own clock is virtual.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested first, so one that already holds runs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.RunFrame();
            engine::HttpClient::WaitForActivity(std::chrono::milliseconds(5));
        }
        return true;
    }

    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is readable on
        // return.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string ReadText(const std::filesystem::path& file) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Logged(std::string_view part) const {
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dataFolder;
};

}  // namespace testsupport
