#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"

namespace engine {

// Writes pictures as an H.264 video in an MP4 file through FFmpeg's libavcodec and libavformat:
// yuv420p, a fixed frame rate, the index at the front of the file so a player starts at once.
// One writer, one thread; it does no locking of its own.
class VideoWriter {
public:
    struct Options {
        int width = 0;
        int height = 0;
        int framesPerSecond = 30;
        // libx264's speed against size; the same words as on ffmpeg's command line.
        std::string preset = "veryfast";
        int crf = 23;
        // Encoding threads; 0 is every core but one, which the program's own frames keep. The
        // encoder works on one frame per thread at a time, as ffmpeg's command line has it.
        int threads = 0;
    };

    // None, with the reason in `error`, when the encoder or the file cannot be opened. The sizes
    // must be even (yuv420p halves both for colour).
    static std::unique_ptr<VideoWriter> Open(const std::filesystem::path& path, const Options& options,
                                             std::string& error);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The next frame: RGBA rows of any size, scaled to the video's.
    bool WriteFrame(const std::uint8_t* rgba, int width, int height, int stride);
    bool WriteFrame(const Texture& picture) {
        return WriteFrame(picture.Pixels().data(), picture.GetWidth(), picture.GetHeight(), picture.GetWidth() * 4);
    }
    // Flushes the encoder and closes the file; false when anything on the way failed.
    bool Finish();
    int FramesWritten() const { return _frames; }
    const std::string& LastError() const { return _error; }

private:
    struct Parts;
    VideoWriter();
    bool Drain(bool flushing);

    std::unique_ptr<Parts> _parts;
    int _frames = 0;
    bool _finished = false;
    std::string _error;
};

}  // namespace engine
