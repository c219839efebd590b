/*
 * Makes small audio files in memory, so tests need no recordings on disk. Mp3Bytes yields just
 * enough structure for a header check, while Tone and WavBytes work as a pair: the samples of one
 * go into the other, with the same rate and channel count passed to both, or the header will
 * misdescribe the data.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz (417 bytes each) behind an ID3v2 tag; silent
// as far as the header check goes.
inline std::string Mp3Bytes(int frames = 4) {
    // The explicit length keeps the zero bytes, at which a plain literal would end. The last byte
    // is the tag's size, 4, matching the padding added next.
    std::string bytes("ID3\x04\x00\x00\x00\x00\x00\x04", 10);
    bytes += std::string(4, '\0');
    for (int i = 0; i < frames; ++i) {
        std::string frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\x64';
        bytes += frame;
    }
    return bytes;
}

// A sine tone as interleaved 16-bit samples.
inline std::vector<std::int16_t> Tone(float seconds, int rate = 44100, int channels = 1, float hz = 440, float level = 0.3f) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // A level above 1 would not fit 16 bits; 0.3 peaks near 9830.
        const auto value = static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(6.2831853 * hz * i / rate)));
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = value;
    }
    return samples;
}

// A WAV file (16-bit PCM) of these samples.
inline std::vector<std::uint8_t> WavBytes(const std::vector<std::int16_t>& samples, int rate = 44100, int channels = 1) {
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
    auto put32 = [&out](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&out](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    // Copies exactly four characters, hence the trailing space in "fmt ".
    auto text = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    text("RIFF");
    // The size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    put32(36 + data);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    // Bytes a second: 44100 in mono gives 88200.
    put32(static_cast<std::uint32_t>(rate * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    text("data");
    put32(data);
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace testsupport
