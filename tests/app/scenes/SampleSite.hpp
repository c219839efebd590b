#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "support/NginxServer.hpp"

namespace testsupport {

// A copy of the sample content under `root` with the server's origin written into its documents,
// as a content maker's server would have it.
inline std::filesystem::path PrepareSampleSite(const std::filesystem::path& root, const std::string& origin) {
    namespace fs = std::filesystem;
    fs::create_directories(root);
    fs::copy(WOBBLO_SAMPLE_CONTENT, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string json = std::regex_replace(text.str(), std::regex(R"(\{\{origin\}\})"), origin);
        std::ofstream(entry.path(), std::ios::trunc) << json;
    }
    return root;
}

// The sample content under `root`, to be served by nginx on a free loopback port that its
// documents name.
inline std::unique_ptr<NginxServer> SampleSiteServer(const std::filesystem::path& root) {
    const int port = FreeLoopbackPort();
    return std::make_unique<NginxServer>(
        NginxOptions{.root = PrepareSampleSite(root, "http://127.0.0.1:" + std::to_string(port)), .port = port});
}

}  // namespace testsupport
