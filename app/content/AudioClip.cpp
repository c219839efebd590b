/*
 * Decides whether cached bytes are playable audio and decodes them into a clip. LoadAudioClip
 * reads the file, lets the engine detect the format, and for MP3 also requires ReadMp3Format to
 * accept the bytes before decoding. That check skips a leading ID3v2 tag, parses the first frame
 * header, and uses the frame length computed from it to find and compare the second. A failed
 * check ends in an empty result or a null pointer, and no state is kept between calls.
 */
#include "app/content/AudioClip.hpp"

#include <array>

#include "engine/storage/AtomicFile.hpp"

namespace wobblo {
namespace {

struct FrameHeader {
    int version = 0;  // 1 for MPEG-1, 2 for MPEG-2, 25 for MPEG-2.5
    int layer = 0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    // Whole frame in bytes, header included, so the frame's offset plus this is where the next
    // header must be.
    std::size_t length = 0;
};

std::optional<FrameHeader> ParseHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    const std::uint32_t h = (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                            (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    // Eleven set bits mark the start of a frame: FF FB passes, FF 1B does not.
    if ((h >> 21) != 0x7FF) return std::nullopt;
    const unsigned versionBits = (h >> 19) & 3;
    const unsigned layerBits = (h >> 17) & 3;
    const unsigned bitrateIndex = (h >> 12) & 15;
    const unsigned rateIndex = (h >> 10) & 3;
    const unsigned padding = (h >> 9) & 1;
    const unsigned mode = (h >> 6) & 3;
    // Free-format streams have no frame length in the header; nothing we serve uses them.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    static constexpr std::array<std::array<int, 15>, 5> kBitrates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
    }};
    static constexpr std::array<std::array<int, 3>, 3> kRates{{{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};

    FrameHeader frame;
    frame.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    frame.layer = 4 - static_cast<int>(layerBits);
    const int table = frame.version == 1 ? frame.layer - 1 : (frame.layer == 1 ? 3 : 4);
    frame.bitrateKbps = kBitrates[table][bitrateIndex];
    frame.sampleRate = kRates[frame.version == 1 ? 0 : frame.version == 2 ? 1 : 2][rateIndex];
    frame.channels = mode == 3 ? 1 : 2;
    const long bitrate = frame.bitrateKbps * 1000L;
    if (frame.layer == 1) {
        frame.length = static_cast<std::size_t>((12 * bitrate / frame.sampleRate + padding) * 4);
    } else {
        // MPEG-1 layer III at 128 kbps and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418
        // with padding. The division has to truncate before the padding is added.
        const long factor = frame.layer == 3 && frame.version != 1 ? 72 : 144;
        frame.length = static_cast<std::size_t>(factor * bitrate / frame.sampleRate + padding);
    }
    return frame;
}

std::size_t SkipId3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
    for (int i = 6; i < 10; ++i)
        if (bytes[i] & 0x80) return 0;
    // Each size byte carries seven bits, so 0 0 2 1 means 2 * 128 + 1 = 257, and the audio then
    // starts at 267 when there is no footer.
    const std::size_t size = (std::size_t(bytes[6]) << 21) | (std::size_t(bytes[7]) << 14) |
                             (std::size_t(bytes[8]) << 7) | std::size_t(bytes[9]);
    const bool footer = (bytes[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

}  // namespace

std::optional<Mp3Format> ReadMp3Format(std::span<const std::uint8_t> bytes) {
    const std::size_t start = SkipId3(bytes);
    auto first = ParseHeader(bytes, start);
    // A tag that claims more bytes than there are puts start past the end, for which ParseHeader
    // gives none.
    if (!first || start + first->length > bytes.size()) return std::nullopt;
    // One header can match by chance; a decoder trusts the stream once the next frame lines up.
    const std::size_t next = start + first->length;
    // With fewer than four bytes left there is no second header to compare, so one whole frame is
    // enough. The bitrate is not compared, since it may change from frame to frame.
    if (next + 4 <= bytes.size()) {
        auto second = ParseHeader(bytes, next);
        if (!second || second->version != first->version || second->layer != first->layer ||
            second->sampleRate != first->sampleRate) {
            return std::nullopt;
        }
    }
    return Mp3Format{first->sampleRate, first->channels, first->bitrateKbps, start};
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& path, std::string name) {
    auto bytes = engine::AtomicFile::Read(path);
    if (!bytes) return nullptr;
    engine::AudioClip::Format format;
    if (!engine::AudioClip::DetectFormat(*bytes, format)) return nullptr;
    // The MP3 decoder skips junk to find the next frame, which would make any bytes "audio".
    if (format == engine::AudioClip::Format::Mp3 && !ReadMp3Format(*bytes)) return nullptr;
    return engine::AudioClip::Decode(*bytes, std::move(name));
}

}  // namespace wobblo
