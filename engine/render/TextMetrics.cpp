/*
 * Answers size questions about text without drawing it, using the current language for widths and
 * line steps. Width goes through the same shaping as drawing, while BlockHeight asks the style's
 * own font alone.
 */
#include "engine/render/TextMetrics.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/render/FontLibrary.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/TextShaper.hpp"

namespace engine {

float TextMetrics::Width(std::string_view utf8, const TextStyle& style) {
    const FontRequest request{style.font, style.fontSize, style.bold, style.italic, TextLanguage::Current()};
    if (!FontLibrary::Resolve(style.font, style.bold, style.italic)) return 0;
    int widest = 0;
    // A wrap width of 0 splits at line breaks only, so the empty measure function is never called.
    for (const std::string& line : WrapLines(utf8, 0, {})) widest = std::max(widest, ShapedWidth(line, request));
    return static_cast<float>(widest);
}

float TextMetrics::LineHeight(const TextStyle& style) {
    const FontRequest request{style.font, style.fontSize, style.bold, style.italic, TextLanguage::Current()};
    // Empty text has no runs, so only the style's own face counts.
    return static_cast<float>(MetricsOf("", request).lineSkip);
}

float TextMetrics::BlockHeight(std::size_t lines, const TextStyle& style, float lineSpacing) {
    TTF_Font* font = FontLibrary::Get(style.font, style.fontSize, style.bold, style.italic);
    if (font == nullptr || lines == 0) return 0.0f;
    // Spacing stretches the steps, not the last line: 3 lines with step 40, spacing 1.5 and height
    // 44 give 2 * 40 * 1.5 + 44 = 164.
    return static_cast<float>(lines - 1) * TTF_FontLineSkip(font) * lineSpacing + static_cast<float>(TTF_FontHeight(font));
}

}  // namespace engine
