#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/content/FileManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "support/AudioSamples.hpp"
#include "support/EngineFixture.hpp"
#include "support/NginxServer.hpp"
#include "support/ScratchFolder.hpp"

namespace testsupport {

namespace fs = std::filesystem;

// "/slow/" trickles its files out at 2 KB/s, long enough for a test to act while they download.
inline constexpr const char* kContentLocations = R"(
    location /slow/ { limit_rate 2k; }
    location = /broken.png { return 500; }
)";

inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kBlue{0, 0, 1, 1};

// A square PNG of one colour, so that a picture can be told apart by a pixel.
inline std::vector<std::uint8_t> PngBytes(int size, engine::Color color) {
    engine::Texture texture(size, size);
    texture.Fill(color);
    return *engine::ImageCodec::EncodePng(texture);
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A picture with 3 KB of padding after its end, which decoders ignore: served from "/slow/" it
// takes over a second, so that a test can act while it downloads.
inline std::string PaddedPng(engine::Color color) { return AsText(PngBytes(8, color)) + std::string(3000, '\0'); }

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A fresh data folder and preference store, the network as the device has it, and a file manager.
class ContentTest : public EngineTest {
protected:
    ContentTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-content-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        engine::Settings::Clear();
        engine::Reachability::SetOverride(std::nullopt);
        engine::HttpClient::SetOptions({});
    }
    ~ContentTest() override {
        engine::Reachability::SetOverride(std::nullopt);
        engine::HttpClient::SetOptions({});
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    wobblo::FileManager& Files() { return wobblo::FileManager::Instance(); }

    NginxServer& Server() {
        if (!_server) {
            NginxOptions options;
            options.serverConfig = kContentLocations;
            _server = std::make_unique<NginxServer>(std::move(options));
            EXPECT_TRUE(_server->Start()) << _server->LastError();
        }
        return *_server;
    }
    // Serves `bytes` at `path` and returns its URL.
    std::string Serve(const std::string& path, const std::string& bytes) {
        Server().WriteFile(path, bytes);
        return Server().Url("/" + path);
    }
    // Puts a file in the cache as if it had been downloaded.
    static void Cache(const std::string& url, const std::string& bytes) {
        WriteFile(wobblo::FileManager::GetFilePath(url), bytes);
    }

    // Runs frames, sleeping on the transfers' sockets in between. The deadline only keeps a broken
    // build from hanging; no test depends on how fast anything is.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.RunFrame();
            engine::HttpClient::WaitForActivity(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool RunUntilIdle() {
        return RunUntil([] { return wobblo::FileManager::CurrentDownloads.empty(); });
    }

    fs::path _root;
    std::unique_ptr<NginxServer> _server;
};

}  // namespace testsupport
