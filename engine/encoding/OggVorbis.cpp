/*
 * Encodes interleaved 16-bit samples as a complete Ogg Vorbis stream in memory. Samples go into
 * libvorbis in small steps, come back as packets, and libogg gathers those into pages that are
 * appended to the result. The header packets must come first, and a zero-length write at the end
 * lets the encoder finish. The result is empty when the rate, channel count or encoder setup is
 * rejected.
 */
#include "engine/encoding/OggVorbis.hpp"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace engine {
namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    // The page points into libogg's own buffers, which later calls on the stream may reuse, so its
    // bytes are copied out at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> samples, int rate, int channels, float quality) {
    std::vector<std::uint8_t> out;
    if (rate <= 0 || channels <= 0) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x776F62);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers out even though they do not fill a page, so that audio starts on
    // a fresh one.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // A trailing partial frame is dropped: 7 stereo samples make 3 frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kStep = 1024;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        const std::size_t n = std::min(kStep, frames - at);
        if (n == 0) {
            // Writing zero frames marks the end of input, so the last blocks come out and the
            // final packet carries the end flag.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // libvorbis wants one float array per channel, in the range -1 to 1; -16384 becomes
            // -0.5.
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder buffers input, so one step may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        if (n == 0 && !ended) {
            // Whatever the stream still holds after the last packet.
            while (ogg_stream_flush(&stream, &page) != 0) {
                Append(out, page);
                if (ogg_page_eos(&page) != 0) ended = true;
            }
            // Ends the loop even if no page carried the end flag.
            ended = true;
        }
    }

    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace engine
