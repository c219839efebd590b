#pragma once

#include <optional>
#include <string_view>

namespace wobblo {

// The two switchable audio layers. The save record keys its switches by them, so they live with
// the record; the audio layers take them from here.
enum class EAudioLayer { Sound = 0, Music = 1 };

constexpr std::string_view AudioLayerName(EAudioLayer layer) { return layer == EAudioLayer::Sound ? "Sound" : "Music"; }

// The layer of a name as the record writes it, or of its decimal value.
constexpr std::optional<EAudioLayer> ParseAudioLayer(std::string_view text) {
    if (text == "Sound" || text == "0") return EAudioLayer::Sound;
    if (text == "Music" || text == "1") return EAudioLayer::Music;
    return std::nullopt;
}

}  // namespace wobblo
