/*
 * Loads small PNG files through FileManager and checks how decoded pictures are kept in the slots
 * of ImageCache2. The fixture puts files in the cache, the tests load them singly or as a list,
 * then read the slots, the next index and the sweep direction directly. The expected slot numbers
 * count from the first load, so they hold only if a test starts with slot 0 next and the direction
 * upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content/ContentTestSupport.hpp"
#include "app/content/FileManager.hpp"

namespace wobblo {
namespace {

using testsupport::AsText;
using testsupport::PngBytes;

class PictureCacheTest : public testsupport::ContentTest {
protected:
    // Cached pictures that the memory cache has not seen yet.
    std::vector<std::string> CachePictures(int count) {
        std::vector<std::string> urls;
        const std::string png = AsText(PngBytes(2, testsupport::kGreen));
        for (int i = 0; i < count; ++i) {
            // The pixels are the same for each file, so the number in the name, p0, p1 and so on,
            // is what tells the decoded pictures apart.
            urls.push_back("https://cdn.example.org/pages/p" + std::to_string(i) + ".png");
            Cache(urls.back(), png);
        }
        return urls;
    }
    // A slot pairs an identifier with a texture. The identifier is what GetFileId gives for a URL,
    // so tests compare against that and not the URL.
    static std::string SlotId(int slot) { return FileManager::ImageCache2[slot].first; }
};

TEST_F(PictureCacheTest, APictureIsDecodedOnceAndNamedAfterItsFile) {
    const auto urls = CachePictures(1);
    // This lookup answers from memory only: the file is cached but not decoded yet, so the result
    // is null.
    EXPECT_EQ(FileManager::LoadImageFromCache2(urls[0]), nullptr);

    auto first = FileManager::LoadImageFromCache(urls[0]);
    // Even with the file gone, memory answers.
    FileManager::RemoveFile(urls[0]);
    auto again = FileManager::LoadImageFromCache(urls[0]);

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "p0");
    EXPECT_EQ(again, first);
    EXPECT_EQ(FileManager::LoadImageFromCache2(urls[0]), first);
    EXPECT_EQ(FileManager::ImageCache2Index, 1);
    EXPECT_EQ(FileManager::LoadImageFromCache("https://cdn.example.org/pages/none.png"), nullptr);
    EXPECT_EQ(FileManager::ImageCache2Index, 1) << "a missing file takes no slot";
}

TEST_F(PictureCacheTest, SlotsFillInABackAndForthSweep) {
    const auto urls = CachePictures(202);
    for (int i = 0; i < 100; ++i) FileManager::LoadImageFromCache(urls[i]);
    // Filling slot 99 turns the direction to -1 and sets the next index to 98, so the end slot is
    // not overwritten straight away.
    EXPECT_EQ(FileManager::ImageCache2Index, 98);
    EXPECT_EQ(FileManager::ImageCache2Dir, -1);

    // The 101st picture replaces slot 98, not slot 0.
    FileManager::LoadImageFromCache(urls[100]);
    EXPECT_EQ(SlotId(98), FileManager::GetFileId(urls[100]));
    EXPECT_EQ(SlotId(99), FileManager::GetFileId(urls[99]));
    EXPECT_EQ(SlotId(0), FileManager::GetFileId(urls[0]));
    EXPECT_EQ(FileManager::LoadImageFromCache2(urls[98]), nullptr);

    // On down to slot 0, then up again.
    for (int i = 101; i < 200; ++i) FileManager::LoadImageFromCache(urls[i]);
    // urls[101] goes into slot 97, so urls[198], 97 pictures later, lands in slot 0. There the
    // direction turns again and urls[199] takes slot 1.
    EXPECT_EQ(SlotId(0), FileManager::GetFileId(urls[198]));
    EXPECT_EQ(SlotId(1), FileManager::GetFileId(urls[199]));
    EXPECT_EQ(FileManager::ImageCache2Index, 2);
    EXPECT_EQ(FileManager::ImageCache2Dir, 1);
    EXPECT_EQ(SlotId(99), FileManager::GetFileId(urls[99])) << "the turning slot was filled once";
}

TEST_F(PictureCacheTest, AListDecodedAtOnceFillsTheMemoryCacheAsOneByOneWould) {
    auto urls = CachePictures(150);
    Cache("https://cdn.example.org/pages/broken.png", "not a picture");
    // The broken entry moves the later pictures up by one, so urls[150] is the 150th good picture.
    // It keeps its place in the result but takes no slot.
    urls.insert(urls.begin() + 75, "https://cdn.example.org/pages/broken.png");
    urls.push_back(urls[0]);

    const ImageList pictures = FileManager::LoadImagesFromCache(urls);

    ASSERT_EQ(pictures.size(), 152u);
    EXPECT_EQ(pictures[75], nullptr) << "a file that does not decode";
    for (std::size_t i = 0; i < 151; ++i) {
        if (i == 75) continue;
        ASSERT_NE(pictures[i], nullptr) << urls[i];
        EXPECT_EQ(pictures[i]->GetName(), FileManager::GetFileName(urls[i]));
    }
    EXPECT_EQ(pictures[151], pictures[0]) << "the second time from memory";
    // 150 pictures took slots 0 to 99 and then 98 down to 49, as in the sweep one by one.
    EXPECT_EQ(FileManager::ImageCache2Index, 48);
    EXPECT_EQ(FileManager::ImageCache2Dir, -1);
    EXPECT_EQ(SlotId(49), FileManager::GetFileId(urls[150]));
}

TEST_F(PictureCacheTest, UpdateCacheReplacesEverySlotOfTheIdentifier) {
    const auto urls = CachePictures(2);
    FileManager::LoadImageFromCache(urls[0]);
    FileManager::LoadImageFromCache(urls[1]);
    // The same identifier may sit in several slots.
    FileManager::ImageCache2[5] = FileManager::ImageCache2[0];
    auto painted = std::make_shared<engine::Texture>(2, 2, "painted");

    FileManager::UpdateCache(FileManager::GetFileId(urls[0]), painted);

    EXPECT_EQ(FileManager::ImageCache2[0].second, painted);
    EXPECT_EQ(FileManager::ImageCache2[5].second, painted);
    EXPECT_NE(FileManager::ImageCache2[1].second, painted);
    // A later load by URL meets the replaced slot, so it returns the painted texture and not a
    // fresh decode.
    EXPECT_EQ(FileManager::LoadImageFromCache(urls[0]), painted);
}

}  // namespace
}  // namespace wobblo
