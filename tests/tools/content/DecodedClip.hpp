#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace wobblo::content {

// A shipped sound as the mixer will hear it: decoded from its file, one channel of the mixer's
// stereo, at the mixer's rate.
struct DecodedClip {
    std::vector<float> Samples;
    int Rate = engine::AudioClip::MixRate;
    float Seconds() const { return static_cast<float>(Samples.size()) / static_cast<float>(Rate); }

    static DecodedClip FromBytes(const std::vector<std::uint8_t>& bytes) {
        DecodedClip decoded;
        auto clip = engine::AudioClip::Decode(bytes, "clip");
        if (!clip) return decoded;
        const auto samples = clip->Samples();
        for (std::size_t i = 0; i < samples.size(); i += engine::AudioClip::MixChannels)
            decoded.Samples.push_back(static_cast<float>(samples[i]) / 32768.0f);
        return decoded;
    }

    static DecodedClip FromFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return FromBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
};

}  // namespace wobblo::content
