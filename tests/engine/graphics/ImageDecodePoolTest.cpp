/*
 * Checks that the decode pool hands each job its own picture, whether it starts from a file or
 * from bytes in memory. A test queues its jobs first and then calls Wait on each, which yields the
 * picture or null when decoding fails. The fixture gives each test its own scratch folder, and
 * pictures are built from a seed, so the expected one can be made again for comparison.
 */
#include "engine/graphics/ImageDecodePool.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"
#include "support/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::ImageDecodePool;
using engine::Texture;

class ImageDecodePoolTest : public testing::Test {
protected:
    ImageDecodePoolTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-decode-XXXXXX").string();
        _folder = testsupport::MakeScratchFolder(pattern);
    }
    // Runs after failed assertions too, so the written pictures do not pile up in the temporary
    // folder.
    ~ImageDecodePoolTest() override { fs::remove_all(_folder); }

    // A picture whose pixels tell it apart from the others.
    static Texture Picture(int seed) {
        // Sizes repeat every 20 seeds: 0 and 20 both give 7 by 3. The pixels still differ, as 20 *
        // 13 = 260 shifts each byte by 4 modulo 256.
        Texture texture(7 + seed % 5, 3 + seed % 4);
        for (std::size_t i = 0; i < texture.Pixels().size(); ++i)
            texture.Pixels()[i] = static_cast<std::uint8_t>(i * 7 + seed * 13);
        return texture;
    }
    fs::path Write(const std::string& name, const Texture& texture) {
        EXPECT_TRUE(engine::ImageCodec::SavePng(texture, _folder / name));
        return _folder / name;
    }
    fs::path _folder;
};

TEST_F(ImageDecodePoolTest, ManyFilesDecodeAtOnceEachToItsOwnPicture) {
    std::vector<std::shared_ptr<ImageDecodePool::Job>> jobs;
    // More jobs than workers, so that some wait in the queue and some are taken by the caller.
    for (int i = 0; i < 64; ++i) jobs.push_back(ImageDecodePool::DecodeFile(Write(std::to_string(i) + ".png", Picture(i))));
    for (int i = 0; i < 64; ++i) {
        auto picture = jobs[i]->Wait();
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_TRUE(jobs[i]->IsDone());
        const Texture expected = Picture(i);
        EXPECT_EQ(picture->GetWidth(), expected.GetWidth());
        EXPECT_EQ(picture->Pixels(), expected.Pixels()) << i;
        // Compares the pointers, so a second decode into an equal picture would fail here.
        EXPECT_EQ(jobs[i]->Wait(), picture) << "waiting again gives the same picture";
    }
}

TEST_F(ImageDecodePoolTest, AMissingOrBrokenFileGivesNoPicture) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a job reads it.
    std::ofstream(_folder / "broken.png") << "\x89PNG\r\n\x1a\n but nothing after it";
    for (const fs::path& file : {_folder / "missing.png", _folder / "broken.png"}) {
        auto job = ImageDecodePool::DecodeFile(file);
        EXPECT_EQ(job->Wait(), nullptr) << file;
        EXPECT_TRUE(job->IsDone());
    }
}

TEST_F(ImageDecodePoolTest, PicturesInMemoryDecodeAsTheirFilesDo) {
    std::vector<std::shared_ptr<ImageDecodePool::Job>> jobs;
    for (int i = 0; i < 8; ++i) {
        std::ifstream file(Write(std::to_string(i) + ".png", Picture(i)), std::ios::binary);
        // The empty braces are the end-of-stream iterator. The bytes are read while the argument
        // is built, so the stream may close before the job runs.
        jobs.push_back(ImageDecodePool::DecodeBytes({std::istreambuf_iterator<char>(file), {}}));
    }
    for (int i = 0; i < 8; ++i) {
        auto picture = jobs[i]->Wait();
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->Pixels(), Picture(i).Pixels()) << i;
    }
    const std::string broken = "\x89PNG\r\n\x1a\n but nothing after it";
    EXPECT_EQ(ImageDecodePool::DecodeBytes({broken.begin(), broken.end()})->Wait(), nullptr);
}

}  // namespace
