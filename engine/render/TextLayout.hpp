#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels, as the font draws it.
using MeasureText = std::function<int(std::string_view)>;

// Splits text into lines: at every line break, and, when `maxWidth` is positive, before a word
// that would run past it. A word longer than a line on its own is broken between characters,
// never inside one (UTF-8 sequences stay whole).
std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureText& measure);

// The index after the UTF-8 character that starts at `index` (a stray byte counts as one).
std::size_t NextCharacter(std::string_view text, std::size_t index);

}  // namespace engine
