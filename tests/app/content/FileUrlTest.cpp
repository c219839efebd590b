/*
 * Table-driven checks of how an address becomes a cached file's kind, format, name, id and path.
 * ClassifyFileUrl yields these parts together, and the FileManager getters are compared with it,
 * so lookup and storage cannot disagree about a file. Normalization through AbsoluteUrl makes
 * different spellings of an address meet in one id, while LegacyFileIdsOf gives the names used for
 * the same address before. The last tests cover the arithmetic around the cache: batch ids, the
 * slot sweep and the progress percentage.
 */
#include "app/content/FileUrl.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/content/FMDownloadObject.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"

namespace wobblo {
namespace {

// Runs each address through the classifier and the three FileManager getters, so a change to one
// route that the others do not follow fails here.
TEST(FileUrlTest, KindFormatAndNameComeFromTheLastSegment) {
    struct Case {
        const char* url;
        EFileType kind;
        const char* format;
        const char* name;
    };
    // Matching is exact and case-sensitive: "jpeg" and "PNG" are Invalid, yet their format and
    // name are still reported. Percent escapes are decoded before the format is compared, so
    // "p%6Eg" counts as "png". A dot in a directory, as in "dir.png/page.json", has no influence.
    const std::vector<Case> cases{
        {"https://cdn.example.org/pages/page.png", EFileType::Image, "png", "page"},
        {"https://cdn.example.org/pages/photo.jpg", EFileType::Image, "jpg", "photo"},
        {"https://cdn.example.org/a/clip.mp4", EFileType::Video, "mp4", "clip"},
        {"https://cdn.example.org/a/old.avi", EFileType::Video, "avi", "old"},
        {"https://cdn.example.org/vo/hello.mp3", EFileType::Audio, "mp3", "hello"},
        {"https://cdn.example.org/vo/de/hello.ogg", EFileType::Audio, "ogg", "hello"},
        {"https://cdn.example.org/sfx/click.wav", EFileType::Audio, "wav", "click"},
        {"https://cdn.example.org/zp/coloring/JSONs/Version.json", EFileType::Data, "json", "Version"},
        {"https://cdn.example.org/a/page.jpeg", EFileType::Invalid, "jpeg", "page"},
        {"https://cdn.example.org/a/PAGE.PNG", EFileType::Invalid, "PNG", "PAGE"},
        // Only the piece between the first and the second "." counts.
        {"https://cdn.example.org/a/page.png.json", EFileType::Image, "png", "page"},
        {"https://cdn.example.org/a/archive.tar.gz", EFileType::Invalid, "tar", "archive"},
        // An empty format is what the description of Invalid (".") lists.
        {"https://cdn.example.org/a/page..png", EFileType::Invalid, "", "page"},
        {"https://cdn.example.org/dir.png/page.json", EFileType::Data, "json", "page"},
        {"https://cdn.example.org/a/my%20page.png", EFileType::Image, "png", "my page"},
        {"https://cdn.example.org/a/my page.p%6Eg", EFileType::Image, "png", "my page"},
        // The query and the fragment are not part of the path.
        {"https://cdn.example.org/a/page.png?v=2.json#x.mp3", EFileType::Image, "png", "page"},
    };
    for (const Case& c : cases) {
        const FileUrlResult parts = ClassifyFileUrl(c.url);
        // A fatal assertion, because the lines below dereference the result.
        ASSERT_TRUE(parts) << c.url;
        EXPECT_EQ(parts->kind, c.kind) << c.url;
        EXPECT_EQ(parts->format, c.format) << c.url;
        EXPECT_EQ(parts->name, c.name) << c.url;
        EXPECT_EQ(FileManager::GetFileType(c.url), c.kind) << c.url;
        EXPECT_EQ(FileManager::GetFileFormat(c.url), c.format) << c.url;
        EXPECT_EQ(FileManager::GetFileName(c.url), c.name) << c.url;
    }
}

// Covers a plain name, an address with no path and a path ending in a slash. Failure is a result
// without a value but with an error text; the getters turn it into Invalid, an empty path and "not
// downloaded".
TEST(FileUrlTest, ALastSegmentWithoutADotCannotBeClassified) {
    for (const char* url : {"https://cdn.example.org/a/page", "https://cdn.example.org", "https://cdn.example.org/a/"}) {
        const FileUrlResult classified = ClassifyFileUrl(url);
        EXPECT_FALSE(classified) << url;
        // The message quotes the address as the caller wrote it, not its normalized form: the
        // second address appears without the slash that AbsoluteUrl would add.
        EXPECT_EQ(classified.error, std::string("the file of ") + url + " has no format");
        EXPECT_EQ(FileManager::GetFileType(url), EFileType::Invalid) << url;
        EXPECT_TRUE(FileManager::GetFilePath(url).empty()) << url;
        EXPECT_FALSE(FileManager::IsFileDownloaded(std::string_view(url))) << url;
    }
}

// Scheme and host are lowered, but path and user name keep their case. A default port is dropped
// even when written "0443", whereas 8080 stays. Dot segments are resolved, so "/a/./b/../c.png"
// becomes "/a/c.png". A stray "%" becomes "%25", while an existing escape just gets upper-case
// digits, so "%2f" is not turned into a path separator.
TEST(FileUrlTest, AbsoluteFormIsNormalizedAndStable) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"HTTPS://CDN.Example.ORG/Pages/Page.png", "https://cdn.example.org/Pages/Page.png"},
        {"https://cdn.example.org:443/a.png", "https://cdn.example.org/a.png"},
        {"http://cdn.example.org:80/a.png", "http://cdn.example.org/a.png"},
        {"http://127.0.0.1:8080/a.png", "http://127.0.0.1:8080/a.png"},
        {"https://cdn.example.org:0443/a.png", "https://cdn.example.org/a.png"},
        {"https://cdn.example.org", "https://cdn.example.org/"},
        {"https://cdn.example.org/a/./b/../c.png", "https://cdn.example.org/a/c.png"},
        {"https://cdn.example.org/my page.png", "https://cdn.example.org/my%20page.png"},
        {"https://cdn.example.org/a%2fb.png", "https://cdn.example.org/a%2Fb.png"},
        {"https://cdn.example.org/100%.png", "https://cdn.example.org/100%25.png"},
        {"https://cdn.example.org/\xC3\xA9t\xC3\xA9.png", "https://cdn.example.org/%C3%A9t%C3%A9.png"},
        {"https://cdn.example.org\\a\\b.png", "https://cdn.example.org/a/b.png"},
        {"  https://cdn.example.org/a.png?x=a b#top  ", "https://cdn.example.org/a.png?x=a%20b#top"},
        {"https://User@CDN.example.org/a.png", "https://User@cdn.example.org/a.png"},
        {"http://[::1]:80/a.png", "http://[::1]/a.png"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(AbsoluteUrl(given), expected) << given;
        // Escaping must leave its own output alone: if "%25" became "%2525" on a second pass, an
        // address normalized twice would name another file.
        EXPECT_EQ(AbsoluteUrl(expected), expected) << "normalizing twice changes nothing: " << given;
    }
    // Spellings of one address name one file.
    EXPECT_EQ(FileManager::GetFileId("HTTPS://cdn.example.org:443/a.png"), FileManager::GetFileId("https://cdn.example.org/a.png"));
    // Guards against an id that ignores the path, which would satisfy the equality above as well.
    EXPECT_NE(FileManager::GetFileId("https://cdn.example.org/a.png"), FileManager::GetFileId("https://cdn.example.org/b.png"));
}

// Scheme, host and port stay out of the id, so a file fetched from a local server on one port is
// found again when the port or the host changes. Path and query do count: "cat.png?v=2" is a
// different file from "cat.png".
TEST(FileUrlTest, TheIdFollowsThePathWhereverTheServerIs) {
    const std::string id = FileManager::GetFileId("http://127.0.0.1:47811/zp/pages/cat.png");
    for (const char* moved : {"http://127.0.0.1:39001/zp/pages/cat.png", "https://cdn.example.org/zp/pages/cat.png",
                              "HTTP://LOCALHOST:80/zp/./pages/cat.png"}) {
        // The last spelling also has a "." segment, which shows that the path is normalized before
        // the id is made from it.
        EXPECT_EQ(FileManager::GetFileId(moved), id) << moved;
        EXPECT_EQ(ClassifyFileUrl(moved)->id, id) << moved;
    }
    for (const char* other : {"http://127.0.0.1:47811/zp/pages/dog.png", "http://127.0.0.1:47811/zp/cat.png",
                              "http://127.0.0.1:47811/zp/pages/cat.png?v=2"})
        EXPECT_NE(FileManager::GetFileId(other), id) << other;
    // The id, the kind and the cache path come from one classification.
    const FileUrlResult classified = ClassifyFileUrl("http://127.0.0.1:47811/zp/pages/cat.png");
    ASSERT_TRUE(classified);
    // The directory comes from the kind and the extension from the format, so the path can be
    // rebuilt from the classification alone.
    EXPECT_EQ(classified->cachePath, Utilities::SavePath() / "Image" / (id + ".png"));
    EXPECT_EQ(classified->absolute, "http://127.0.0.1:47811/zp/pages/cat.png");
}

// Unlike the current id, the older names include scheme, host and port. The order matters to the
// comparison: first the id of the normalized address, then the id of the text as written. When
// both texts are equal the duplicate is dropped.
TEST(FileUrlTest, OlderNamesAreTheWholeAddressAndTheTextAsWritten) {
    const std::string written = "HTTP://127.0.0.1:47811/zp/cat.png";
    EXPECT_EQ(LegacyFileIdsOf(written),
              (std::vector<std::string>{Utilities::GenerateUniqueId(std::string("http://127.0.0.1:47811/zp/cat.png")),
                                        Utilities::GenerateUniqueId(written)}));
    // One spelling gives one older name.
    EXPECT_EQ(LegacyFileIdsOf("http://127.0.0.1:47811/zp/cat.png").size(), 1u);
}

// A batch of one shares the id of its file, and empty entries are skipped before the id is made.
// Order and membership both change the id.
TEST(FileUrlTest, BatchIdsFollowTheOrderedList) {
    const std::string a = "https://cdn.example.org/a.png";
    const std::string b = "https://cdn.example.org/b.png";
    EXPECT_EQ(FileManager::GetBatchId({a}), FileManager::GetFileId(a));
    EXPECT_EQ(FileManager::GetBatchId({a, "", b}), FileManager::GetBatchId({a, b}));
    EXPECT_NE(FileManager::GetBatchId({a, b}), FileManager::GetBatchId({b, a}));
    EXPECT_NE(FileManager::GetBatchId({a, b}), FileManager::GetBatchId({a}));
    EXPECT_NE(FileManager::GetBatchId({"https://x.org/a.png", "b.png"}), FileManager::GetBatchId({"https://x.org/a.pn", "gb.png"}));
}

// The slot climbs from 0 to 99 and then walks back down, without using an end slot twice in a row:
// fill 100 takes 99 and fill 101 takes 98. Fill 199 is back at 0, so a full sweep takes 198 fills.
TEST(FileUrlTest, PictureSlotsSweepBackAndForth) {
    // The slot each fill takes, counting fills from 1.
    const std::vector<std::pair<int, int>> cases{{1, 0}, {2, 1}, {100, 99}, {101, 98}, {102, 97},
                                                 {199, 0}, {200, 1}, {201, 2}, {298, 99}, {299, 98}};
    for (const auto& [fill, slot] : cases) {
        int index = 0;
        int direction = 1;
        // The first fill uses the starting slot, so fill n needs n - 1 steps. Index and direction
        // are both changed by the call and must be carried from one step to the next.
        for (int i = 1; i < fill; ++i) AdvanceCacheSlot(index, direction, FileManager::Texture2dCacheLimit);
        EXPECT_EQ(index, slot) << "fill " << fill;
    }
}

// Finished files count 1 and running ones their fraction: one finished and one at 0.5 out of 2
// gives 75. Truncation keeps 0.999 of a single file at 99, so 100 is not shown early. An empty
// batch gives 0, and two files at -1 give 0 instead of a negative share.
TEST(FileUrlTest, BatchProgressIsTheTruncatedShareInPercent) {
    struct Case {
        std::size_t finished;
        std::vector<float> running;
        std::size_t total;
        float expected;
    };
    const std::vector<Case> cases{
        {0, {}, 0, 0},          {0, {-1, -1}, 2, 0},  {0, {0, 0}, 2, 0},       {1, {0.5f}, 2, 75},
        {2, {0}, 3, 66},        {0, {0.999f}, 1, 99}, {2, {}, 2, 100},         {1, {}, 4, 25},
        {10, {0.5f, 0.5f}, 1000, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchProgress(c.finished, c.running, c.total), c.expected) << c.finished << " of " << c.total;
}

}  // namespace
}  // namespace wobblo
