/*
 * Checks which bytes ReadMp3Format takes for playable sound, using a made-up MP3 that is cut or
 * disturbed in different ways. When it accepts them it must also report the right rate, channels
 * and bitrate.
 */
#include "app/content/AudioClip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content/ContentTestSupport.hpp"

namespace wobblo {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(AudioClipTest, OnlyBytesAPlayerCanStartOnAreAudio) {
    const std::string mp3 = testsupport::Mp3Bytes(3);
    // The tag is 14 bytes long and the frames follow it.
    const std::string untagged = mp3.substr(14);
    std::string misaligned = mp3;
    // A frame at 128 kbps and 44100 Hz has 144 * 128000 / 44100 = 417 whole bytes, so the junk
    // lands right between the first and second frame.
    misaligned.insert(14 + 417, "junk");
    struct Case {
        const char* name;
        std::string bytes;
        bool playable;
    };
    const std::vector<Case> cases{
        {"tagged", mp3, true},
        {"without a tag", untagged, true},
        {"a single whole frame", untagged.substr(0, 417), true},
        {"empty", "", false},
        {"text", "not audio at all", false},
        {"cut inside the first frame", mp3.substr(0, 200), false},
        {"second frame out of step", misaligned, false},
        {"a tag and nothing else", mp3.substr(0, 14), false},
    };
    for (const Case& c : cases) {
        auto format = ReadMp3Format(Bytes(c.bytes));
        EXPECT_EQ(format.has_value(), c.playable) << c.name;
        if (format) {
            EXPECT_EQ(format->sampleRate, 44100) << c.name;
            EXPECT_EQ(format->channels, 2) << c.name;
            EXPECT_EQ(format->bitrateKbps, 128) << c.name;
        }
    }
}

}  // namespace
}  // namespace wobblo
