/*
 * Encodes RGBA pictures as H.264 into an MP4 file through FFmpeg functions reached by a table of
 * pointers. Open builds the muxer, encoder and reusable frame, and writes the file header.
 * WriteFrame converts and sends one picture, then Drain moves whatever packets are ready into the
 * file. Finish flushes the encoder, writes the trailer and closes the file; destroying the writer
 * without it frees everything but writes no trailer.
 */
#include "engine/graphics/VideoWriter.hpp"

#include <algorithm>
#include <thread>


#include "engine/graphics/FfmpegLibraries.hpp"

namespace engine {

// Owns the FFmpeg objects, so an early return from Open releases whatever exists by then. The
// stream belongs to the format context and is not freed separately.
struct VideoWriter::Parts {
    const FfmpegLibraries* ff = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int scalerWidth = 0;
    int scalerHeight = 0;

    ~Parts() {
        // Without the library table nothing was allocated, and there is nothing to free it with.
        if (ff == nullptr) return;
        ff->sws_freeContext(scaler);
        ff->av_packet_free(&packet);
        ff->av_frame_free(&frame);
        ff->avcodec_free_context(&codec);
        if (format != nullptr) {
            // Freeing the format context does not close its file. After Finish, pb is already
            // null, so the file is not closed twice.
            if (format->pb != nullptr) ff->avio_closep(&format->pb);
            ff->avformat_free_context(format);
        }
    }
};

namespace {

std::string Describe(const FfmpegLibraries* ff, const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

}  // namespace

VideoWriter::VideoWriter() : _parts(std::make_unique<Parts>()) {}

// Defined here because destroying the unique_ptr needs the complete Parts type.
VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::Open(const std::filesystem::path& path, const Options& options,
                                               std::string& error) {
    // YUV 4:2:0 stores colour at half the width and height, so a 1920x1080 picture has 960x540
    // colour planes; an odd size would not halve evenly.
    if (options.width <= 0 || options.height <= 0 || options.width % 2 != 0 || options.height % 2 != 0 ||
        options.framesPerSecond <= 0) {
        error = "the video's size must be positive and even";
        return nullptr;
    }
    const FfmpegLibraries* ff = FfmpegLibraries::Get(error);
    if (ff == nullptr) return nullptr;
    // The encoder's own chatter (its settings line, statistics) stays out of the program's log.
    ff->av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoWriter> writer(new VideoWriter());
    Parts& p = *writer->_parts;
    // Set before the first allocation, since the Parts destructor frees nothing while this is
    // null.
    p.ff = ff;
    int code = ff->avformat_alloc_output_context2(&p.format, nullptr, "mp4", path.c_str());
    if (code < 0 || p.format == nullptr) {
        error = Describe(ff, "no MP4 muxer", code);
        return nullptr;
    }
    // Preferred by name because preset and crf are options of libx264; another H.264 encoder may
    // not know them.
    const AVCodec* encoder = ff->avcodec_find_encoder_by_name("libx264");
    if (encoder == nullptr) encoder = ff->avcodec_find_encoder(AV_CODEC_ID_H264);
    if (encoder == nullptr) {
        error = "no H.264 encoder in this libavcodec";
        return nullptr;
    }
    p.stream = ff->avformat_new_stream(p.format, nullptr);
    p.codec = ff->avcodec_alloc_context3(encoder);
    if (p.stream == nullptr || p.codec == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    p.codec->width = options.width;
    p.codec->height = options.height;
    p.codec->time_base = {1, options.framesPerSecond};
    p.codec->framerate = {options.framesPerSecond, 1};
    p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // MP4 keeps the codec's parameter sets in the file header instead of the stream. The flag must
    // be in place before avcodec_open2 to have an effect.
    if ((p.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* codecOptions = nullptr;
    ff->av_dict_set(&codecOptions, "preset", options.preset.c_str(), 0);
    ff->av_dict_set(&codecOptions, "crf", std::to_string(options.crf).c_str(), 0);
    // libavcodec's own default is one thread, a third of the speed the command line gets.
    const int threads = options.threads > 0 ? options.threads
                                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    ff->av_dict_set(&codecOptions, "threads", std::to_string(threads).c_str(), 0);
    code = ff->avcodec_open2(p.codec, encoder, &codecOptions);
    // Entries the encoder did not recognise remain in the dictionary after opening; they are
    // dropped without an error.
    ff->av_dict_free(&codecOptions);
    if (code < 0) {
        error = Describe(ff, "cannot open the H.264 encoder", code);
        return nullptr;
    }
    // Copied only after opening, when the encoder has filled in its extradata for the header.
    ff->avcodec_parameters_from_context(p.stream->codecpar, p.codec);
    p.stream->time_base = p.codec->time_base;
    p.stream->avg_frame_rate = p.codec->framerate;
    // Opening for writing truncates an existing file, so this waits until the encoder has opened;
    // a missing encoder leaves the old file untouched.
    code = ff->avio_open(&p.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        error = Describe(ff, ("cannot write " + path.string()).c_str(), code);
        return nullptr;
    }
    AVDictionary* muxOptions = nullptr;
    // The index moves to the front once the file is complete, so a shared video plays at once.
    ff->av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    code = ff->avformat_write_header(p.format, &muxOptions);
    ff->av_dict_free(&muxOptions);
    if (code < 0) {
        error = Describe(ff, "cannot start the MP4 file", code);
        return nullptr;
    }
    p.frame = ff->av_frame_alloc();
    p.packet = ff->av_packet_alloc();
    if (p.frame == nullptr || p.packet == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    p.frame->format = AV_PIX_FMT_YUV420P;
    p.frame->width = options.width;
    p.frame->height = options.height;
    // Allocates from the format and size set just above, so those must come first.
    code = ff->av_frame_get_buffer(p.frame, 0);
    if (code < 0) {
        error = Describe(ff, "no frame buffer", code);
        return nullptr;
    }
    return writer;
}

// Writes out the packets the encoder has ready. EAGAIN means it wants more input, the normal end
// between frames; end of stream counts as success only while flushing. One frame may yield no
// packet or several, as the encoder may hold frames back.
bool VideoWriter::Drain(bool flushing) {
    Parts& p = *_parts;
    const FfmpegLibraries* ff = p.ff;
    for (;;) {
        const int code = ff->avcodec_receive_packet(p.codec, p.packet);
        if (code == AVERROR(EAGAIN) || (flushing && code == AVERROR_EOF)) return true;
        if (code < 0) {
            _error = Describe(ff, "encoding failed", code);
            return false;
        }
        // Writing the header may change the stream's time base. At 30 frames per second, with a
        // stream base of 1/15360, frame 1 moves from timestamp 1 to 512.
        ff->av_packet_rescale_ts(p.packet, p.codec->time_base, p.stream->time_base);
        p.packet->stream_index = p.stream->index;
        const int written = ff->av_interleaved_write_frame(p.format, p.packet);
        ff->av_packet_unref(p.packet);
        if (written < 0) {
            _error = Describe(ff, "writing the video failed", written);
            return false;
        }
    }
}

bool VideoWriter::WriteFrame(const std::uint8_t* rgba, int width, int height, int stride) {
    Parts& p = *_parts;
    const FfmpegLibraries* ff = p.ff;
    if (_finished || rgba == nullptr || width <= 0 || height <= 0) return false;
    // The converter is kept between calls and rebuilt only when the input size changes; pictures
    // of another size are scaled to the video's size.
    if (p.scaler == nullptr || p.scalerWidth != width || p.scalerHeight != height) {
        ff->sws_freeContext(p.scaler);
        p.scaler = ff->sws_getContext(width, height, AV_PIX_FMT_RGBA, p.codec->width, p.codec->height, AV_PIX_FMT_YUV420P,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr);
        p.scalerWidth = width;
        p.scalerHeight = height;
        if (p.scaler == nullptr) {
            _error = "cannot convert the pictures";
            return false;
        }
    }
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame a fresh one in that case, so the conversion cannot overwrite it.
    int code = ff->av_frame_make_writable(p.frame);
    if (code < 0) {
        _error = Describe(ff, "frame busy", code);
        return false;
    }
    const std::uint8_t* planes[1] = {rgba};
    const int strides[1] = {stride};
    ff->sws_scale(p.scaler, planes, strides, 0, height, p.frame->data, p.frame->linesize);
    // Counted in units of the codec's time base, so at 30 frames per second frame 45 is shown at
    // 1.5 seconds. The count rises only once the encoder has accepted the frame.
    p.frame->pts = _frames;
    code = ff->avcodec_send_frame(p.codec, p.frame);
    if (code < 0) {
        _error = Describe(ff, "encoding failed", code);
        return false;
    }
    ++_frames;
    return Drain(false);
}

bool VideoWriter::Finish() {
    Parts& p = *_parts;
    const FfmpegLibraries* ff = p.ff;
    if (_finished) return _error.empty();
    _finished = true;
    // A null frame tells the encoder that no more input follows, and Drain then collects the
    // packets it held back.
    bool ok = ff->avcodec_send_frame(p.codec, nullptr) >= 0 && Drain(true);
    // Attempted even when the flush failed, and before the file is closed because the trailer is
    // written through pb. The first error message is kept.
    const int trailer = ff->av_write_trailer(p.format);
    if (trailer < 0 && _error.empty()) _error = Describe(ff, "cannot finish the MP4 file", trailer);
    ok = ok && trailer >= 0;
    if (ff->avio_closep(&p.format->pb) < 0) ok = false;
    return ok;
}

}  // namespace engine
