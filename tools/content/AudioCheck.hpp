#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wobblo::content {

// Why a sound file would not play, or none when it decodes: OGG Vorbis is decoded to its end, WAV
// and MP3 are checked for a header the mixer accepts. The kind follows the file's extension.
std::optional<std::string> AudioProblem(const std::filesystem::path& file);

}  // namespace wobblo::content
