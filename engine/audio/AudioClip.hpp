#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A sound the mixer can play. Short clips are decoded whole into the mixer's own format when they
// load, so that starting one costs nothing; long ones (music) keep their file bytes and are decoded
// while they play. OGG Vorbis, WAV and MP3 are told apart by their bytes, not by a file name.
class AudioClip {
public:
    // The format every clip is converted to and the device is opened with.
    static constexpr int MixRate = 44100;
    static constexpr int MixChannels = 2;
    // The sample rates a clip may have. Below the lowest, a few bytes of file could stand for hours
    // of sound at the mixer's rate; real sound is not recorded there, nor above the highest.
    static constexpr int MinRate = 8000;
    static constexpr int MaxRate = 192000;
    static constexpr bool IsPlayableRate(long rate) { return rate >= MinRate && rate <= MaxRate; }

    enum class Format { Ogg, Wav, Mp3 };

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // None for bytes that are empty, cut short, or not audio of a known format. Safe on any thread.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
    // Like Decode, but an OGG Vorbis clip is only checked and measured here and decoded on a
    // thread of its own: the samples are waited for when first needed. For the sounds a scene
    // holds, most of which are not played at once.
    static std::shared_ptr<AudioClip> DecodeLater(std::vector<std::uint8_t> bytes, std::string name);
    // Measures the file and keeps its bytes for streaming; none like Decode.
    static std::shared_ptr<AudioClip> Stream(std::vector<std::uint8_t> bytes, std::string name);
    // A clip of these samples (interleaved 16-bit at `rate` with `channels`); for sounds made in code.
    static std::shared_ptr<AudioClip> FromSamples(std::span<const std::int16_t> samples, int rate, int channels,
                                                  std::string name);
    // The format of these bytes, judged by their header; false when none fits.
    static bool DetectFormat(std::span<const std::uint8_t> bytes, Format& format);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Seconds of sound.
    float Length() const { return _length; }
    bool IsStreamed() const { return _streamed; }
    // The decoded samples in the mixer's format (empty for a streamed clip). Main thread.
    std::span<const std::int16_t> Samples() const;

    // For the audio system: the mixer's view of the clip, made on first use.
    Mix_Chunk* Chunk();
    _Mix_Music* Music();

private:
    AudioClip();
    void FinishDecoding() const;

    std::string _name;
    float _length = 0;
    bool _streamed = false;
    // Filled in when the decoding of a clip made by DecodeLater is first waited for.
    mutable std::vector<std::int16_t> _samples;
    mutable std::future<std::vector<std::int16_t>> _decoding;
    std::vector<std::uint8_t> _fileBytes;
    std::unique_ptr<Mix_Chunk> _chunk;
    _Mix_Music* _music = nullptr;
};

}  // namespace engine
