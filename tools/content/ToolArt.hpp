#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wobblo::content {

// The colouring screen's art, drawn as PNGs into a folder: tool glyphs (white on transparent, for
// tinting) in "icons", painting textures in "textures", coloured patterns that the line colour
// tints in "patterns", and coloured stamps in "stamps".
std::optional<std::string> WriteToolArt(const std::filesystem::path& folder);

}  // namespace wobblo::content
