#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wobblo::content {

// Where the other-apps catalogue and its pictures go in a content folder, and the name the main
// configuration gives that catalogue.
struct OtherAppPaths {
    static constexpr const char* ConfigName = "OtherAppsData";
    static constexpr const char* Catalogue = "zp/coloring/JSONs/OtherApps.json";
    static constexpr const char* Folder = "zp/coloring/OtherApps";
    static constexpr const char* ContentType = "OtherApp";
};

// The store page of an app: the store's web origin the program uses by default (its setting
// "store_web_origin") with the app-details path and the package identifier.
std::string StoreLink(std::string_view packageId);

// Our studio's other apps, each with a square icon (the tiles) and a wide card (the cycling
// button), drawn into the content folder. The same bytes every time.
std::optional<std::string> WriteOtherAppPictures(const std::filesystem::path& folder);

// The catalogue of those apps: one item per app at the root, its pictures named through `url`
// (a path in the content folder to the address a document holds).
nlohmann::ordered_json OtherAppsCatalogue(const std::function<std::string(const std::string&)>& url,
                                          const std::string& uploadDate);

}  // namespace wobblo::content
