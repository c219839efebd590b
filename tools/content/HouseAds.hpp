#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wobblo::content {

// Where the house advertisements go in a content folder: the ad documents the simulated ad
// networks ask for and the pictures they name.
struct HouseAdPaths {
    static constexpr const char* Folder = "zp/ads";
};

// The app's own advertisements, pictures of its coloured-in pages without a word to read: a
// full-screen card, a little cartoon of eight frames side by side for the video, and a banner
// strip, each with its ad document. The same bytes every time.
std::optional<std::string> WriteHouseAds(const std::filesystem::path& folder, const std::string& originToken);

}  // namespace wobblo::content
