/*
 * Has the tool draw the house ads into a temporary folder, then follows each ad document to the
 * picture it names and checks that picture's size and frame count. Every file in the written ads
 * folder must also match the sample content byte for byte, so a change to the drawing fails here
 * until the shipped copy is made again.
 */
#include "tools/content/HouseAds.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/graphics/ImageCodec.hpp"

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a missing shipped copy shows up as a
// mismatch rather than an exception.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HouseAds, EachAdDocumentNamesAPictureOfItsShapeAndTheShippedCopyIsWhatTheToolDraws) {
    // mkdtemp replaces the six X's in place, so the name must be a writable string and the path is
    // taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "wobblo-house-ads-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ASSERT_FALSE(WriteHouseAds(folder, "{{origin}}").has_value());

    struct Expected {
        const char* name;
        int width;
        int height;
        int frames;
    };
    // The video is a strip of eight frames side by side, 640 by 360 each, hence a picture 5120
    // wide.
    for (const Expected& e : {Expected{"interstitial", 1600, 900, 1}, Expected{"video", 640 * 8, 360, 8}, Expected{"banner", 1400, 170, 1}}) {
        const fs::path document = folder / HouseAdPaths::Folder / (std::string(e.name) + ".json");
        const auto json = nlohmann::json::parse(ReadText(document));
        const std::string creative = json["creative"];
        ASSERT_TRUE(creative.starts_with("{{origin}}/zp/ads/")) << creative;
        EXPECT_TRUE(json["link"].get<std::string>().starts_with("https://")) << e.name;
        // A document without "frames" counts as a single frame.
        EXPECT_EQ(json.value("frames", 1), e.frames) << e.name;
        const fs::path picture = folder / creative.substr(std::string("{{origin}}/").size());
        auto texture = engine::ImageCodec::LoadFile(picture);
        ASSERT_NE(texture, nullptr) << picture;
        EXPECT_EQ(texture->GetWidth(), e.width) << e.name;
        EXPECT_EQ(texture->GetHeight(), e.height) << e.name;
    }
    for (const auto& entry : fs::directory_iterator(folder / HouseAdPaths::Folder)) {
        const fs::path shipped = fs::path(WOBBLO_SAMPLE_CONTENT) / HouseAdPaths::Folder / entry.path().filename();
        EXPECT_EQ(ReadText(entry.path()), ReadText(shipped)) << shipped;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wobblo::content
