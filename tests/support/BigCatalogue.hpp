#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/Texture.hpp"

namespace testsupport {

// How big a made-up catalogue is. A real one of about 15 MB has some 45,000 pages in a few hundred
// categories: 300 by 150 with every tenth page free.
struct BigCatalogueShape {
    int categories = 300;
    int pagesPerCategory = 150;
    // Every n-th page is free; its two page pictures are fetched at the first start as well.
    int freeEvery = 10;
};

// Replaces the colouring book of a prepared sample site (see PrepareSampleSite) by a catalogue of
// `shape`, written as a content maker's server would have it, and writes each picture it names as
// a file of its own: a tiny PNG, so the site costs little disk while every address stays a download
// of its own. Returns the site-relative paths of the pictures.
inline std::vector<std::string> WriteBigCatalogue(const std::filesystem::path& site, const std::string& origin,
                                                  const BigCatalogueShape& shape) {
    namespace fs = std::filesystem;
    engine::Texture dot(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) dot.SetPixel(x, y, engine::Color(0.3f, 0.6f, 0.9f, 1));
    const auto png = engine::ImageCodec::EncodePng(dot);
    std::vector<std::string> pictures;
    auto picture = [&](const std::string& path) {
        const fs::path file = site / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                     static_cast<std::streamsize>(png->size()));
        pictures.push_back(path);
        return origin + "/" + path;
    };

    // One record a line, as compact as servers send it; 45,000 pages then make about 15 MB, under
    // the limit a stored document has.
    std::string json = "{\"Collections\":[";
    for (int c = 0; c < shape.categories; ++c) {
        const std::string category = "zp/big/" + std::to_string(c) + "/";
        json += c == 0 ? "\n" : ",\n";
        json += "{\"Name\":\"Category " + std::to_string(c + 1) + "\",\"Thumbnail\":\"" +
                picture(category + "category.png") + "\",\"CategoryData\":[";
        for (int p = 0; p < shape.pagesPerCategory; ++p) {
            const std::string page = category + std::to_string(p);
            const bool free = shape.freeEvery > 0 && p % shape.freeEvery == 0;
            // Only the free pages' pictures are fetched ahead; the others' need no files.
            auto pagePicture = [&](const char* part) {
                const std::string path = page + part + ".png";
                return free ? picture(path) : origin + "/" + path;
            };
            json += p == 0 ? "\n" : ",\n";
            json += "{\"Tags\":\"page,number," + std::to_string(p) + "\",\"Name\":\"Page " +
                    std::to_string(p + 1) + " of " + std::to_string(c + 1) + "\",\"Thumbnail\":\"" +
                    picture(page + ".png") + "\",\"IsFree\":" + (free ? "true" : "false") + ",\"UploadDate\":\"" +
                    std::to_string(1780000000 + c * 1000 + p) +
                    "\",\"ContentType\":\"ColoringBook\",\"UID\":\"wobblo.big." + std::to_string(c) + "." +
                    std::to_string(p) + "\",\"PositionInList\":" + std::to_string(p + 1) + ",\"Data\":{\"Outline\":\"" +
                    pagePicture("_outline") + "\",\"Region\":\"" + pagePicture("_region") + "\"}}";
        }
        json += "]}";
    }
    json += "]}\n";
    std::ofstream(site / "zp/coloring/JSONs/ColoringBook.json", std::ios::trunc) << json;
    return pictures;
}

}  // namespace testsupport
