#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wobblo::content {

// The app's own icons, drawn as PNGs into a folder. Glyphs are white on a transparent square so a
// scene can tint them; the content-type badges carry their own colours.
std::optional<std::string> WriteAppIcons(const std::filesystem::path& folder);

// The sizes of the program's icon in the desktop's hicolor theme.
inline constexpr int kProgramIconSizes[] = {32, 48, 64, 128, 256, 512};

// The program's icon for desktops and software centres, as wobblo-SIZE.png in each of the sizes.
std::optional<std::string> WriteProgramIcons(const std::filesystem::path& folder);

}  // namespace wobblo::content
