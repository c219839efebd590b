#include "engine/graphics/VideoWriter.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

struct VideoWriter::Parts {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int scalerWidth = 0;
    int scalerHeight = 0;

    ~Parts() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

namespace {

std::string Describe(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

}  // namespace

VideoWriter::VideoWriter() : _parts(std::make_unique<Parts>()) {}

VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::Open(const std::filesystem::path& path, const Options& options,
                                               std::string& error) {
    if (options.width <= 0 || options.height <= 0 || options.width % 2 != 0 || options.height % 2 != 0 ||
        options.framesPerSecond <= 0) {
        error = "the video's size must be positive and even";
        return nullptr;
    }
    // The encoder's own chatter (its settings line, statistics) stays out of the program's log.
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoWriter> writer(new VideoWriter());
    Parts& p = *writer->_parts;
    int code = avformat_alloc_output_context2(&p.format, nullptr, "mp4", path.c_str());
    if (code < 0 || p.format == nullptr) {
        error = Describe("no MP4 muxer", code);
        return nullptr;
    }
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (encoder == nullptr) encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (encoder == nullptr) {
        error = "no H.264 encoder in this libavcodec";
        return nullptr;
    }
    p.stream = avformat_new_stream(p.format, nullptr);
    p.codec = avcodec_alloc_context3(encoder);
    if (p.stream == nullptr || p.codec == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    p.codec->width = options.width;
    p.codec->height = options.height;
    p.codec->time_base = {1, options.framesPerSecond};
    p.codec->framerate = {options.framesPerSecond, 1};
    p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    if ((p.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* codecOptions = nullptr;
    av_dict_set(&codecOptions, "preset", options.preset.c_str(), 0);
    av_dict_set(&codecOptions, "crf", std::to_string(options.crf).c_str(), 0);
    code = avcodec_open2(p.codec, encoder, &codecOptions);
    av_dict_free(&codecOptions);
    if (code < 0) {
        error = Describe("cannot open the H.264 encoder", code);
        return nullptr;
    }
    avcodec_parameters_from_context(p.stream->codecpar, p.codec);
    p.stream->time_base = p.codec->time_base;
    p.stream->avg_frame_rate = p.codec->framerate;
    code = avio_open(&p.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        error = Describe(("cannot write " + path.string()).c_str(), code);
        return nullptr;
    }
    AVDictionary* muxOptions = nullptr;
    // The index moves to the front once the file is complete, so a shared video plays at once.
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    code = avformat_write_header(p.format, &muxOptions);
    av_dict_free(&muxOptions);
    if (code < 0) {
        error = Describe("cannot start the MP4 file", code);
        return nullptr;
    }
    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (p.frame == nullptr || p.packet == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    p.frame->format = AV_PIX_FMT_YUV420P;
    p.frame->width = options.width;
    p.frame->height = options.height;
    code = av_frame_get_buffer(p.frame, 0);
    if (code < 0) {
        error = Describe("no frame buffer", code);
        return nullptr;
    }
    return writer;
}

bool VideoWriter::Drain(bool flushing) {
    Parts& p = *_parts;
    for (;;) {
        const int code = avcodec_receive_packet(p.codec, p.packet);
        if (code == AVERROR(EAGAIN) || (flushing && code == AVERROR_EOF)) return true;
        if (code < 0) {
            _error = Describe("encoding failed", code);
            return false;
        }
        av_packet_rescale_ts(p.packet, p.codec->time_base, p.stream->time_base);
        p.packet->stream_index = p.stream->index;
        const int written = av_interleaved_write_frame(p.format, p.packet);
        av_packet_unref(p.packet);
        if (written < 0) {
            _error = Describe("writing the video failed", written);
            return false;
        }
    }
}

bool VideoWriter::WriteFrame(const std::uint8_t* rgba, int width, int height, int stride) {
    Parts& p = *_parts;
    if (_finished || rgba == nullptr || width <= 0 || height <= 0) return false;
    if (p.scaler == nullptr || p.scalerWidth != width || p.scalerHeight != height) {
        sws_freeContext(p.scaler);
        p.scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, p.codec->width, p.codec->height, AV_PIX_FMT_YUV420P,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr);
        p.scalerWidth = width;
        p.scalerHeight = height;
        if (p.scaler == nullptr) {
            _error = "cannot convert the pictures";
            return false;
        }
    }
    int code = av_frame_make_writable(p.frame);
    if (code < 0) {
        _error = Describe("frame busy", code);
        return false;
    }
    const std::uint8_t* planes[1] = {rgba};
    const int strides[1] = {stride};
    sws_scale(p.scaler, planes, strides, 0, height, p.frame->data, p.frame->linesize);
    p.frame->pts = _frames;
    code = avcodec_send_frame(p.codec, p.frame);
    if (code < 0) {
        _error = Describe("encoding failed", code);
        return false;
    }
    ++_frames;
    return Drain(false);
}

bool VideoWriter::Finish() {
    Parts& p = *_parts;
    if (_finished) return _error.empty();
    _finished = true;
    bool ok = avcodec_send_frame(p.codec, nullptr) >= 0 && Drain(true);
    const int trailer = av_write_trailer(p.format);
    if (trailer < 0 && _error.empty()) _error = Describe("cannot finish the MP4 file", trailer);
    ok = ok && trailer >= 0;
    if (avio_closep(&p.format->pb) < 0) ok = false;
    return ok;
}

}  // namespace engine
