#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wobblo::content {

// The app's own icons, drawn as PNGs into a folder. Glyphs are white on a transparent square so a
// scene can tint them; the content-type badges carry their own colours.
std::optional<std::string> WriteAppIcons(const std::filesystem::path& folder);

}  // namespace wobblo::content
