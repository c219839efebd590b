/*
 * Feeds AudioProblem a table of small sound files, some playable and some broken, and checks the
 * verdict on each. The WAVE and Ogg Vorbis samples are built in memory by helpers, the MP3 ones
 * from a few literal bytes. Each is written to a temporary folder under its own extension and
 * checked from there.
 */
#include "tools/content/AudioCheck.hpp"

#include "tests/tools/content/AuthoringSupport.hpp"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>

namespace wobblo::content {
namespace {

// Lowest byte first, as RIFF stores numbers: 22050 is 0x5622 and becomes 22 56 00 00.
std::string Le32(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; }
std::string Le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// A mono 16-bit WAVE of `samples` silent samples.
std::string Wave(std::uint32_t samples) {
    // A body of 16 bytes: PCM, one channel, 22050 samples a second, 44100 bytes a second (22050 x
    // 2), 2 bytes a sample, 16 bits.
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16);
    std::string data = "data" + Le32(samples * 2) + std::string(samples * 2, '\0');
    // The RIFF size leaves out its own first 8 bytes: for 100 samples it is 4 + 24 + 208 = 236.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// `samples` of a 440 Hz tone, mono, as an OGG Vorbis file.
std::string OggTone(int samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, 22050, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    auto append = [&] { out.append(reinterpret_cast<char*>(page.header), page.header_len).append(reinterpret_cast<char*>(page.body), page.body_len); };
    ogg_packet header, commentHeader, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebook);
    // The three header packets have to come first. Flushing them before any sound is encoded lets
    // the audio begin on a new page, which the headers-only case relies on.
    for (ogg_packet* packet : {&header, &commentHeader, &codebook}) ogg_stream_packetin(&stream, packet);
    while (ogg_stream_flush(&stream, &page)) append();
    float** buffer = vorbis_analysis_buffer(&dsp, samples);
    for (int i = 0; i < samples; ++i) buffer[0][i] = 0.5f * static_cast<float>(std::sin(i * 2 * 3.14159265 * 440 / 22050));
    vorbis_analysis_wrote(&dsp, samples);
    // A count of 0 tells the encoder that the input has ended, so the last blocks come out below.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) append();
        }
    }
    while (ogg_stream_flush(&stream, &page)) append();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(AudioProblem, AcceptsPlayableSoundsAndNamesWhatIsWrongWithTheRest) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* problem;  // empty: plays
    };
    const std::string mp3Frame = std::string("\xFF\xFB\x90\x64", 4) + std::string(400, '\0');
    // The ID3 tag of f.mp3 gives its length as 0x0A, matched by ten spaces, so the frame follows
    // right after it; the explicit 7 is needed because the bytes contain zeros. headers-only.ogg
    // is cut at the first page marker found from byte 100 on, which leaves the headers without
    // audio.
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
            // Ends the test when there is no problem text, as the next line dereferences it.
            ASSERT_TRUE(problem.has_value()) << c.file;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.file << ": " << *problem;
        }
    }
    EXPECT_EQ(AudioProblem(folder / "missing.ogg"), "cannot be read");
}

}  // namespace
}  // namespace wobblo::content
