#include "app/content/AudioClip.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Whatever a server hands over as audio: it decodes to a whole clip or to none, never anything
// in between.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = wobblo::DecodeAudioClip(std::span(data, size), "fuzz");
    if (!clip) return 0;
    if (clip->Length() <= 0 || clip->Samples().empty() || clip->Samples().size() % engine::AudioClip::MixChannels != 0) {
        std::abort();
    }
    // The clip says how long it plays; the samples it holds play that long.
    const double seconds = static_cast<double>(clip->Samples().size()) / engine::AudioClip::MixChannels / engine::AudioClip::MixRate;
    if (seconds > clip->Length() + 0.05 || seconds < clip->Length() - 0.05) std::abort();
    return 0;
}
