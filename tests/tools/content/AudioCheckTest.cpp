/*
 * Writes small hand-made WAVE, MP3 and OGG files into a temporary folder and runs AudioProblem on
 * each by its path. The helpers build the bytes of real sounds, and a table sets these beside
 * spoiled ones, pairing each file with a fragment of the message it must cause.
 */
#include "tools/content/AudioCheck.hpp"

#include "engine/encoding/OggVorbis.hpp"
#include "tests/tools/content/AuthoringSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace wobblo::content {
namespace {

// RIFF stores numbers low byte first, so 22050 (0x5622) becomes 22 56 00 00 in hex, whatever the
// host's byte order.
std::string Le32(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; }
std::string Le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// A mono 16-bit WAVE of `samples` silent samples.
std::string Wave(std::uint32_t samples) {
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16);
    std::string data = "data" + Le32(samples * 2) + std::string(samples * 2, '\0');
    // The RIFF size leaves out its own eight-byte header: for 100 samples it is 4 + 24 + 208 =
    // 236.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// `samples` of a 440 Hz tone, mono, as an OGG Vorbis file.
std::string OggTone(int samples) {
    std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) tone[i] = static_cast<std::int16_t>(16384 * std::sin(i * 2 * 3.14159265 * 440 / 22050));
    const std::vector<std::uint8_t> bytes = engine::EncodeOggVorbis(tone, 22050, 1);
    return {bytes.begin(), bytes.end()};
}

TEST(AudioProblem, AcceptsPlayableSoundsAndNamesWhatIsWrongWithTheRest) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* problem;  // empty: plays
    };
    const std::string mp3Frame = std::string("\xFF\xFB\x90\x64", 4) + std::string(400, '\0');
    // The tag of f.mp3 declares 0x0A bytes, matching its ten spaces, so the frame must be found
    // behind it; the explicit length 7 keeps the zero bytes, which would end a C string. For
    // headers-only.ogg the search from byte 100 passes the marker at the stream's start, so the
    // cut drops the audio.
    const Case cases[] = {
        {"a.wav", Wave(100), ""},
        {"b.wav", Wave(0), "without any sound"},
        {"c.wav", "RIFF" + Le32(4) + "WAVE", "without a data chunk"},
        {"d.wav", "hello", "not a RIFF WAVE"},
        {"e.mp3", mp3Frame, ""},
        {"f.mp3", "ID3" + std::string("\x04\x00\x00\x00\x00\x00\x0A", 7) + std::string(10, ' ') + mp3Frame, ""},
        {"g.mp3", std::string(64, 'x'), "not an MP3 frame header"},
        {"h.ogg", "OggS but not really", "not an OGG Vorbis stream"},
        {"tone.ogg", OggTone(11025), ""},
        {"headers-only.ogg", OggTone(11025).substr(0, OggTone(11025).find("OggS", 100)), "without any sound"},
        {"i.flac", "fLaC", "not .flac"},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        testing::WriteFile(folder / c.file, c.bytes);
        auto problem = AudioProblem(folder / c.file);
        if (std::string(c.problem).empty()) {
            EXPECT_FALSE(problem.has_value()) << c.file << ": " << problem.value_or("");
        } else {
            // An assertion that ends the test, because the next line dereferences the problem.
            ASSERT_TRUE(problem.has_value()) << c.file;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.file << ": " << *problem;
        }
    }
    EXPECT_EQ(AudioProblem(folder / "missing.ogg"), "cannot be read");
}

}  // namespace
}  // namespace wobblo::content
