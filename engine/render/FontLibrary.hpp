#pragma once

#include <optional>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where a font's glyphs come from: a file, and whether bold or italic must be faked by SDL_ttf
// because the family has no such face.
struct FontFace {
    std::string file;
    // The face within a collection file (.ttc holds the Japanese and the Chinese faces side by side).
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Fonts by family (through fontconfig) or by file, opened once per size and style. The default
// family is Andika, drawn for children who learn to read; DejaVu Sans stands in when it is missing.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "Andika";
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    // `font` is a family, a path to a font file, or empty for the default. Unknown families fall
    // back to the default; nothing when no font exists at all.
    static std::optional<FontFace> Resolve(std::string_view font, bool bold, bool italic);
    // A font at this size in pixels (the em box), owned by the library; nullptr without fonts.
    static TTF_Font* Get(std::string_view font, int pixelSize, bool bold, bool italic);
    // The same for a face already found.
    static TTF_Font* GetFace(const FontFace& face, int pixelSize);
    // Closes every open font.
    static void Clear();
};

// The width in pixels of one line drawn in `font`. SDL_ttf's own measure holds memory in step with
// the length of what it measures, so long lines are measured piece by piece (kerning across a cut
// between two pieces is not counted).
int MeasureLine(TTF_Font* font, std::string_view line);

// Asks fontconfig for a face of exactly this family; the flags tell whether the face found has the
// weight and the slant asked for.
std::optional<std::string> FindFontFile(std::string_view family, bool bold, bool italic, bool& boldFound,
                                        bool& italicFound);

// Asks fontconfig for a face of this family that covers the language (fontconfig's name of it:
// "ar", "ja", "zh-cn"); another family is taken when it covers the language and this one is missing.
std::optional<FontFace> FindFaceForLanguage(std::string_view family, std::string_view language, bool bold);

}  // namespace engine
