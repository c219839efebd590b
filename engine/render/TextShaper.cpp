#include "engine/render/TextShaper.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

enum class Direction { Neutral, LeftToRight, RightToLeft };

struct Character {
    char32_t codePoint = 0;
    std::size_t begin = 0, end = 0;
    Script script = Script::Common;
    Direction direction = Direction::Neutral;
    FontFace face;
};

// Decodes UTF-8; a stray byte stands for itself, as the line breaker counts it.
std::vector<Character> Decode(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > text.size()) length = 1;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        characters.push_back({c, i, i + length});
        i += length;
    }
    return characters;
}

Direction StrongDirection(char32_t c, Script script) {
    if (script == Script::Arabic) return (c >= 0x0660 && c <= 0x0669) ? Direction::LeftToRight : Direction::RightToLeft;
    if (script != Script::Common) return Direction::LeftToRight;
    // Numbers read left to right inside Arabic too.
    if (c >= '0' && c <= '9') return Direction::LeftToRight;
    return Direction::Neutral;
}

bool SameFace(const FontFace& a, const FontFace& b) {
    return a.file == b.file && a.index == b.index && a.syntheticBold == b.syntheticBold &&
           a.syntheticItalic == b.syntheticItalic;
}

bool HasGlyph(const FontFace& face, char32_t c, int pixelSize) {
    if (c == ' ' || c == '\t') return true;
    TTF_Font* font = FontLibrary::GetFace(face, pixelSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

// Neutral characters take the direction of the letters on both sides when those agree, else the
// paragraph's.
void ResolveNeutrals(std::vector<Character>& characters, Direction paragraph) {
    for (std::size_t i = 0; i < characters.size();) {
        if (characters[i].direction != Direction::Neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < characters.size() && characters[end].direction == Direction::Neutral) ++end;
        const Direction before = i > 0 ? characters[i - 1].direction : paragraph;
        const Direction after = end < characters.size() ? characters[end].direction : paragraph;
        const Direction resolved = before == after ? before : paragraph;
        for (std::size_t k = i; k < end; ++k) characters[k].direction = resolved;
        i = end;
    }
}

// Bidirectional levels at run granularity: what reads against the paragraph sits one level up,
// a left-to-right island in a right-to-left line two; then each level's stretches turn round.
void ToVisualOrder(std::vector<TextRun>& runs, bool paragraphRightToLeft) {
    std::vector<int> levels;
    for (const TextRun& run : runs)
        levels.push_back(paragraphRightToLeft ? (run.rightToLeft ? 1 : 2) : (run.rightToLeft ? 1 : 0));
    const int highest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < runs.size() && levels[end] >= level) ++end;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i), levels.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
}

}  // namespace

void PrepareForRun(TTF_Font* font, const TextRun& run) {
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptTag(run.script));
}

std::vector<TextRun> LineRuns(std::string_view line, const FontRequest& request) {
    std::vector<TextRun> runs;
    const std::optional<FontFace> base = FontLibrary::Resolve(request.font, request.bold, request.italic);
    if (!base || line.empty()) return runs;
    bool paragraphRightToLeft = TextLanguage::IsRightToLeft(request.language);
    // Plain ASCII in a left-to-right language is one run of the text's own font: the common case
    // costs no more than before.
    if (!paragraphRightToLeft && std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        runs.push_back({std::string(line), *base, Script::Latin, false});
        return runs;
    }
    std::vector<Character> characters = Decode(line);
    for (Character& c : characters) {
        c.script = ScriptOf(c.codePoint);
        c.direction = StrongDirection(c.codePoint, c.script);
        c.face = *base;
        if (auto face = TextLanguage::FaceFor(c.script, request.language, request.bold)) c.face = *face;
    }
    // A line reads in the direction of its first letter, as every bidirectional text does: an
    // English name left in an Arabic screen keeps its "!" at its end. A line of no letters at all
    // reads in the language's direction.
    for (const Character& c : characters) {
        // Digits are no letters: "12 ؟" is an Arabic question about a number.
        if (c.direction == Direction::Neutral || c.script == Script::Common || (c.codePoint >= 0x0660 && c.codePoint <= 0x0669))
            continue;
        paragraphRightToLeft = c.direction == Direction::RightToLeft;
        break;
    }
    ResolveNeutrals(characters, paragraphRightToLeft ? Direction::RightToLeft : Direction::LeftToRight);
    // Punctuation and spaces are drawn in the face of the letters before them (or after them, at the
    // start) when that face has them, so a run is not cut at every space.
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Character& c = characters[i];
        if (c.script != Script::Common) continue;
        const Character* neighbour = nullptr;
        for (std::size_t k = i; k-- > 0;)
            if (characters[k].script != Script::Common) { neighbour = &characters[k]; break; }
        if (neighbour == nullptr)
            for (std::size_t k = i + 1; k < characters.size(); ++k)
                if (characters[k].script != Script::Common) { neighbour = &characters[k]; break; }
        if (neighbour != nullptr && neighbour->direction == c.direction && HasGlyph(neighbour->face, c.codePoint, request.pixelSize))
            c.face = neighbour->face;
    }
    // A sign the chosen face lacks is looked for in the language's own face (the Japanese middle
    // dot in a Latin font, say).
    for (Character& c : characters) {
        if (HasGlyph(c.face, c.codePoint, request.pixelSize)) continue;
        for (Script script : {Script::Arabic, Script::Kana, Script::Han}) {
            auto face = TextLanguage::FaceFor(script, request.language, request.bold);
            if (face && HasGlyph(*face, c.codePoint, request.pixelSize)) {
                c.face = *face;
                break;
            }
        }
    }
    for (const Character& c : characters) {
        const bool rightToLeft = c.direction == Direction::RightToLeft;
        if (runs.empty() || !SameFace(runs.back().face, c.face) || runs.back().rightToLeft != rightToLeft ||
            (c.script != Script::Common && runs.back().script != Script::Common && runs.back().script != c.script)) {
            runs.push_back({std::string(), c.face, Script::Common, rightToLeft});
        }
        TextRun& run = runs.back();
        run.text.append(line.substr(c.begin, c.end - c.begin));
        if (run.script == Script::Common) run.script = c.script;
    }
    ToVisualOrder(runs, paragraphRightToLeft);
    return runs;
}

int ShapedWidth(std::string_view line, const FontRequest& request) {
    int width = 0;
    for (const TextRun& run : LineRuns(line, request)) {
        TTF_Font* font = FontLibrary::GetFace(run.face, request.pixelSize);
        if (font == nullptr) continue;
        PrepareForRun(font, run);
        width += MeasureLine(font, run.text);
    }
    return width;
}

LineMetrics MetricsOf(std::string_view text, const FontRequest& request) {
    LineMetrics metrics;
    int descent = 0;
    auto take = [&](const FontFace& face) {
        TTF_Font* font = FontLibrary::GetFace(face, request.pixelSize);
        if (font == nullptr) return;
        metrics.lineSkip = std::max(metrics.lineSkip, TTF_FontLineSkip(font));
        metrics.ascent = std::max(metrics.ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
    };
    if (auto base = FontLibrary::Resolve(request.font, request.bold, request.italic)) take(*base);
    std::vector<FontFace> seen;
    for (const TextRun& run : LineRuns(text, request)) {
        if (std::any_of(seen.begin(), seen.end(), [&](const FontFace& f) { return SameFace(f, run.face); })) continue;
        seen.push_back(run.face);
        take(run.face);
    }
    metrics.height = metrics.ascent + descent;
    return metrics;
}

SDL_Surface* RenderShapedLine(std::string_view line, const FontRequest& request, const LineMetrics& metrics) {
    const SDL_Color white{255, 255, 255, 255};
    struct Drawn {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Drawn> drawn;
    int width = 0;
    for (const TextRun& run : LineRuns(line, request)) {
        TTF_Font* font = FontLibrary::GetFace(run.face, request.pixelSize);
        if (font == nullptr) continue;
        PrepareForRun(font, run);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
        if (surface == nullptr) continue;
        drawn.push_back({surface, TTF_FontAscent(font)});
        width += surface->w;
    }
    if (drawn.size() == 1 && drawn[0].ascent == metrics.ascent) return drawn[0].surface;
    SDL_Surface* canvas = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, metrics.height), 32,
                                                                     SDL_PIXELFORMAT_ARGB8888)
                                    : nullptr;
    if (canvas != nullptr) SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    int x = 0;
    for (const Drawn& piece : drawn) {
        if (canvas != nullptr) {
            SDL_Rect target{x, metrics.ascent - piece.ascent, piece.surface->w, piece.surface->h};
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(piece.surface, nullptr, canvas, &target);
        }
        x += piece.surface->w;
        SDL_FreeSurface(piece.surface);
    }
    return canvas;
}

}  // namespace engine
