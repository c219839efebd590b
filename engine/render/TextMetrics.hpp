#pragma once

#include <string>
#include <string_view>

namespace engine {

struct TextStyle {
    std::string font;  // family or file; empty for the default font
    int fontSize = 36;
    bool bold = false;
    bool italic = false;
};

// Measures text as the renderer will draw it, in canvas units (font size units at scale 1).
class TextMetrics {
public:
    static float Width(std::string_view utf8, const TextStyle& style);
    static float LineHeight(const TextStyle& style);
    // The height of `lines` lines as drawn: the line steps between them and one line's own height.
    static float BlockHeight(std::size_t lines, const TextStyle& style, float lineSpacing);
};

}  // namespace engine
