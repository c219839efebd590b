#pragma once

#include "engine/net/StaticFileServer.hpp"
#include "tools/content/LineArt.hpp"
#include "tools/content/RegionMap.hpp"
#include "tools/content/SampleBook.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wobblo::content {

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// Where the documents and pictures go inside a content folder; the first two are the fixed
// addresses every client starts from.
struct ContentPaths {
    static constexpr const char* VersionFile = "zp/coloring/JSONs/Version.json";
    static constexpr const char* MainConfig = "zp/coloring/JSONs/MainConfig.json";
    static constexpr const char* Catalogue = "zp/coloring/JSONs/ColoringBook.json";
    static constexpr const char* Localization = "zp/coloring/JSONs/Localization.json";
    static constexpr const char* RemoteSettings = "zp/coloring/JSONs/RemoteSettings.json";
    static constexpr const char* Pages = "zp/coloring/Pages";
    static constexpr const char* Thumbnails = "zp/coloring/Thumbnails";
    static constexpr const char* Categories = "zp/coloring/Categories";
    static constexpr const char* Icons = "zp/coloring/Icons";
    static constexpr const char* Audio = "zp/coloring/Audio";
};

// A page drawn and cut into its areas. Its outline is opaque exactly where the labels say line:
// areas too small to colour and the seams between lines that nearly meet are filled in.
struct RenderedPage {
    std::unique_ptr<LineArt> Art;
    RegionLabels Labels;
};

RenderedPage RenderPage(const SamplePage& page);

// The region image: colours[label - 1] for each area, opaque black for the line.
SurfacePtr PaintRegions(const RegionLabels& labels, const std::vector<Rgb>& colors);

// The picture scaled to width x height over a plain background.
SurfacePtr Flatten(cairo_surface_t* picture, int width, int height, Rgb background);

// The page as a child might have coloured it, for the category tiles.
SurfacePtr ColorIn(const RenderedPage& page);

// A heart on a transparent square, for the favourites tile.
SurfacePtr HeartIcon(int size);

// Writes the whole sample content into a folder: pages, region images, thumbnails, the catalogue,
// the voice-over, the localization table, the main configuration and the version file.
class ContentGenerator {
public:
    struct Options {
        // Unix time the upload dates count back from.
        std::int64_t Now = 0;
        int Version = 1;
        std::string OriginToken{engine::StaticFileServer::kOriginToken};
    };

    ContentGenerator(std::filesystem::path folder, Options options);

    // The error that stopped the run, or none when everything was written.
    std::optional<std::string> Run();

private:
    std::string Url(const std::string& relativePath) const;
    std::optional<std::string> WritePage(const SamplePage& page);
    std::optional<std::string> WriteDocuments();

    std::filesystem::path _folder;
    Options _options;
};

}  // namespace wobblo::content
