#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.hpp"
#include "engine/render/TextLanguage.hpp"

struct SDL_Surface;

namespace engine {

// How a text asks to be drawn: its own font (a family, a file, or empty for the default), the
// size in pixels and the style, and the language it is written in.
struct FontRequest {
    std::string font;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    std::string language = "en";
};

// A piece of one line drawn with one face in one direction: HarfBuzz shapes it as a whole, so
// Arabic letters join and take their forms.
struct TextRun {
    std::string text;
    FontFace face;
    Script script = Script::Common;
    bool rightToLeft = false;
};

// The runs of one line, in the order they stand from left to right on the screen. Each character
// gets the face of its script in the request's language; spaces and punctuation go with the
// letters around them. A line whose first letter reads right to left (or, with no letters, a line
// in a right-to-left language) has its runs follow one another from the right, and a Latin word or
// a number inside keeps its own left-to-right order.
std::vector<TextRun> LineRuns(std::string_view line, const FontRequest& request);

// The width in pixels of one line as it is drawn.
int ShapedWidth(std::string_view line, const FontRequest& request);

struct LineMetrics {
    int lineSkip = 0;
    int height = 0;
    int ascent = 0;
};
// The metrics of lines of this text: those of its tallest face.
LineMetrics MetricsOf(std::string_view text, const FontRequest& request);

// One line drawn white on transparent, every run on a shared baseline; nullptr for an empty line
// or without fonts. The caller frees the surface.
SDL_Surface* RenderShapedLine(std::string_view line, const FontRequest& request, const LineMetrics& metrics);

// Prepares the face's font for a run: SDL_ttf's fonts are shared, so every use sets its own
// direction and script.
void PrepareForRun(TTF_Font* font, const TextRun& run);

}  // namespace engine
