#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of a piece of text in pixels, as the font draws it.
using MeasureText = std::function<int(std::string_view)>;

// Splits text into lines: at every line break, and, when `maxWidth` is positive, before a word
// that would run past it. A word longer than a line on its own is broken between characters,
// never inside one (UTF-8 sequences stay whole). At most `maxLines` lines are made: the work and
// the result stay bounded however long the text is.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                   std::size_t maxLines = SIZE_MAX);

// The line as it fits `maxWidth`: whole when it fits, else its longest start that fits with "…"
// after it (only the ellipsis when not even one character does). Measures pieces of at most about
// `maxWidth` characters, so a line of any length costs the same.
std::string FitWithEllipsis(std::string_view line, int maxWidth, const MeasureText& measure);

// The index after the UTF-8 character that starts at `index` (a stray byte counts as one): the
// UTF-8 module's Utf8Next, under the name the layout code reads by.
std::size_t NextCharacter(std::string_view text, std::size_t index);

}  // namespace engine
