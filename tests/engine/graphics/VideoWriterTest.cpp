/*
 * Writes a short video with VideoWriter, then opens it with libavformat to check codec, size,
 * frame count and duration. A second look at the raw bytes checks the order of the MP4 boxes. The
 * writer needs Finish before the file can be read back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/graphics/VideoWriter.hpp"
#include "engine/storage/AtomicFile.hpp"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

namespace fs = std::filesystem;

class VideoWriterTest : public ::testing::Test {
protected:
    ~VideoWriterTest() override { fs::remove_all(folder); }
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("wobblo-video-" + std::to_string(getpid()));
};

// Where the first box of this four-letter type starts among the file's top-level boxes.
std::size_t TopBox(const std::vector<std::uint8_t>& file, const char* type) {
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        // A box starts with its size, high byte first and counting the 8 header bytes, followed by
        // its type. Adding the size leads to the next box.
        const std::size_t size = (std::size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (std::string(reinterpret_cast<const char*>(&file[at + 4]), 4) == type) return at;
        // A size below 8 cannot lead past the header; 0 would keep the loop at the same place
        // forever.
        if (size < 8) break;
        at += size;
    }
    return std::string::npos;
}

TEST_F(VideoWriterTest, WritesAnH264Mp4WithItsIndexFirst) {
    fs::create_directories(folder);
    const fs::path path = folder / "clip.mp4";
    std::string error;
    auto writer = engine::VideoWriter::Open(path, {.width = 64, .height = 48, .framesPerSecond = 30}, error);
    ASSERT_TRUE(writer) << error;
    // Pictures of another size are scaled to the video's.
    engine::Texture frame(128, 96);
    for (int i = 0; i < 45; ++i) {
        // Red rises while blue falls, so each frame differs from the one before.
        frame.Fill(engine::Color(i / 45.0f, 0.5f, 1 - i / 45.0f, 1));
        ASSERT_TRUE(writer->WriteFrame(frame)) << writer->LastError();
    }
    ASSERT_TRUE(writer->Finish()) << writer->LastError();

    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    ASSERT_EQ(format->nb_streams, 1u);
    const AVCodecParameters* codec = format->streams[0]->codecpar;
    EXPECT_EQ(codec->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(codec->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(codec->width, 64);
    EXPECT_EQ(codec->height, 48);
    EXPECT_EQ(format->streams[0]->nb_frames, 45);
    // 45 frames at 30 per second last 1.5 seconds; AV_TIME_BASE turns the duration into seconds.
    EXPECT_NEAR(static_cast<double>(format->duration) / AV_TIME_BASE, 1.5, 0.05);
    avformat_close_input(&format);

    const auto bytes = engine::AtomicFile::Read(path);
    ASSERT_TRUE(bytes);
    ASSERT_NE(TopBox(*bytes, "moov"), std::string::npos);
    EXPECT_LT(TopBox(*bytes, "moov"), TopBox(*bytes, "mdat")) << "the index comes before the pictures";
}

TEST_F(VideoWriterTest, RefusesSizesTheColorPlanesCannotHalve) {
    std::string error;
    // YUV 4:2:0 stores colour at half the width and height, and 63 has no whole half.
    EXPECT_FALSE(engine::VideoWriter::Open(folder / "odd.mp4", {.width = 63, .height = 48}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
