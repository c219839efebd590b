/*
 * Tells why a sound file would be refused, or returns none. AudioProblem lowers the extension's
 * case, makes sure the file can be read and hands over to one check per format. Ogg files are
 * decoded from the path with libvorbisfile, while WAV and MP3 are judged by the headers in the
 * bytes already read. Each check stops at the first problem it meets.
 */
#include "tools/content/AudioCheck.hpp"

#include "engine/storage/AtomicFile.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace wobblo::content {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins four bytes, lowest first: 44 AC 00 00 in hexadecimal gives 44100. The caller must make
// sure that at + 3 lies inside b.
std::uint32_t Little32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::optional<std::string> OggProblem(const std::filesystem::path& file) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) return std::string("not an OGG Vorbis stream");
    std::optional<std::string> problem;
    if (ov_info(&vorbis, -1) == nullptr || ov_info(&vorbis, -1)->channels <= 0) problem = "OGG Vorbis without channels";
    char buffer[4096];
    int section = 0;
    long total = 0;
    // ov_read returns the number of bytes decoded, 0 at the end and a negative number for a gap or
    // an error. The arguments ask for little-endian, signed 16-bit samples. A problem found
    // earlier keeps the loop from starting.
    for (long read; !problem && (read = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
        if (read < 0) problem = "OGG Vorbis stream broken after " + std::to_string(total) + " bytes of sound";
        else total += read;
    }
    if (!problem && total == 0) problem = "OGG Vorbis without any sound";
    ov_clear(&vorbis);
    return problem;
}

std::optional<std::string> WavProblem(const Bytes& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return std::string("not a RIFF WAVE file");
    }
    bool format = false;
    // Chunks follow the 12-byte header, each with a 4-byte name and a 4-byte size. An odd-sized
    // chunk has a pad byte behind it: 5 bytes of content take 8 + 5 + 1 = 14.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = Little32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + 16 > b.size()) return std::string("WAVE format chunk too short");
            // Offsets count from the chunk's name: 8 bytes of name and size, then a 2-byte format
            // tag, put the channels at 10 and the sample rate at 12.
            std::uint16_t channels = b[at + 10] | (b[at + 11] << 8);
            std::uint32_t rate = Little32(b, at + 12);
            if (channels == 0 || rate == 0) return std::string("WAVE without channels or sample rate");
            format = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!format) return std::string("WAVE data before its format chunk");
            if (size == 0 || at + 8 >= b.size()) return std::string("WAVE without any sound");
            return std::nullopt;
        }
        at += 8 + size + (size & 1);
    }
    return std::string("WAVE without a data chunk");
}

std::optional<std::string> Mp3Problem(const Bytes& b) {
    std::size_t at = 0;
    // An ID3v2 tag may stand in front of the first frame; its size is four 7-bit bytes.
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // With size bytes 0, 0, 2, 1 the tag holds 2 * 128 + 1 = 257 bytes, so the frame is looked
        // for at 10 + 257 = 267.
        at = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    }
    if (at + 4 > b.size()) return std::string("MP3 without any frame");
    // Frame sync, a known MPEG version and layer, a bit rate and a sample rate that exist.
    bool sync = b[at] == 0xFF && (b[at + 1] & 0xE0) == 0xE0;
    bool version = ((b[at + 1] >> 3) & 3) != 1, layer = ((b[at + 1] >> 1) & 3) != 0;
    int bitrate = b[at + 2] >> 4, rate = (b[at + 2] >> 2) & 3;
    // FF FB 90 passes: version 3, layer bits 1, bit rate index 9, rate index 0. Bit rate index 0
    // means a free format, which is refused here along with the invalid 15.
    if (!sync || !version || !layer || bitrate == 0 || bitrate == 15 || rate == 3) return std::string("not an MP3 frame header");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AudioProblem(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    // Reading comes before the choice of format, so an unreadable file gets this answer whatever
    // its extension.
    auto bytes = engine::AtomicFile::Read(file);
    if (!bytes) return std::string("cannot be read");
    if (extension == ".ogg") return OggProblem(file);
    if (extension == ".wav") return WavProblem(*bytes);
    if (extension == ".mp3") return Mp3Problem(*bytes);
    return "sounds are .ogg, .wav or .mp3, not " + (extension.empty() ? std::string("a file without extension") : extension);
}

}  // namespace wobblo::content
