#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace wobblo {

// The stream facts of an MP3 file, read from its first frame header.
struct Mp3Format {
    int sampleRate = 0;
    int channels = 0;
    int bitrateKbps = 0;
    // Where the first frame starts (after an ID3v2 tag).
    std::size_t firstFrame = 0;
};

// The frame layout of MP3 bytes: an optional ID3v2 tag, then frames whose headers agree with the
// first one. None for anything a player could not start on (empty, truncated inside the first
// frame, a broken header, a following frame that does not line up), so that the cache reports such
// a file as unloadable instead of handing out a clip that never plays.
std::optional<Mp3Format> ReadMp3Format(std::span<const std::uint8_t> bytes);

using AudioClip = engine::AudioClip;

// The cached audio file at `path` as a clip the mixer can play, named `name`; none when the file is
// missing or is not whole audio (OGG Vorbis, WAV, or MP3 whose frames line up, see ReadMp3Format).
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& path, std::string name);

}  // namespace wobblo
