/*
 * Turns a font name, a file path or a language into a face on disk, and that face into an open
 * SDL_ttf font. Get runs both steps, while GetFace serves callers that already hold a face.
 * Resolved faces and open fonts are remembered in one process-wide state, built on first use and
 * torn down at exit; fontconfig and SDL_ttf start only when first needed. Open fonts stay the
 * library's property, so callers must not close them. Nothing here takes a lock, so calls must not
 * overlap between threads.
 */
#include "engine/render/FontLibrary.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/core/Log.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {
namespace {

// Sizes follow the canvas scale, so a window being resized opens many; the least recently used
// ones are closed past this count.
constexpr std::size_t kMaxOpenFonts = 48;

// An open font with the counter value of its last use; the lowest value marks the font to close
// first.
struct OpenFont {
    TTF_Font* font = nullptr;
    unsigned long long lastUse = 0;
};

struct LibraryState {
    // Closing at exit keeps leak checkers quiet and lets FreeType and fontconfig tidy up.
    ~LibraryState() {
        // The order matters: fonts are closed while SDL_ttf still runs, and each library is shut
        // down only if it was started.
        for (auto& [key, open] : fonts) TTF_CloseFont(open.font);
        if (TTF_WasInit() != 0) TTF_Quit();
        if (fontconfigReady) FcFini();
    }

    // Answers of Resolve by name, bold and italic. An empty optional is a remembered failure,
    // which spares asking fontconfig again.
    std::map<std::tuple<std::string, bool, bool>, std::optional<FontFace>> faces;
    // Keyed by file with face index, pixel size and style bits, since size and style are set on
    // the font object itself and cannot be shared.
    std::map<std::tuple<std::string, int, int>, OpenFont> fonts;
    // Goes up on each cache hit and each opening, so no two fonts share a lastUse and the oldest
    // is unambiguous.
    unsigned long long useCounter = 0;
    bool warnedMissing = false;
    bool fontconfigReady = false;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

bool SameFamily(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool LooksLikeFile(std::string_view font) {
    // The endings are case-sensitive: "Foo.TTF" without a slash is looked up as a family.
    return font.find('/') != std::string_view::npos || font.ends_with(".ttf") || font.ends_with(".otf") ||
           font.ends_with(".ttc");
}

bool FontconfigReady() {
    LibraryState& state = State();
    // Only success is remembered; after a failed start the next call tries again.
    if (!state.fontconfigReady) state.fontconfigReady = FcInit() == FcTrue;
    return state.fontconfigReady;
}

// fontconfig's best face for a pattern, with the configuration's and the default substitutions;
// takes the pattern. The caller destroys the match.
FcPattern* BestMatch(FcPattern* pattern) {
    // Both substitutions have to come before the match, which expects a pattern already completed
    // by them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

std::optional<FontFace> FaceOfFamily(std::string_view family, bool bold, bool italic) {
    bool boldFound = false, italicFound = false;
    auto file = FindFontFile(family, bold, italic, boldFound, italicFound);
    if (!file) return std::nullopt;
    // A style is faked only when it was asked for and the face lacks it: bold wanted but a regular
    // face found gives syntheticBold, while a real bold face leaves it false.
    return FontFace{*file, 0, bold && !boldFound, italic && !italicFound};
}

}  // namespace

// The two flags are written only when a file is returned, so callers should set them beforehand.
std::optional<std::string> FindFontFile(std::string_view family, bool bold, bool italic, bool& boldFound,
                                        bool& italicFound) {
    if (!FontconfigReady()) return std::nullopt;
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr) return std::nullopt;

    std::optional<std::string> file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    // fontconfig always answers with something; only a face of the family asked for counts.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        SameFamily(reinterpret_cast<const char*>(matchedFamily), family) &&
        FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
        // Copied into a string because the matched text belongs to the pattern, which is destroyed
        // below.
        file = reinterpret_cast<const char*>(matchedFile);
        // These values stand when the match carries no weight or slant, so such a face counts as
        // regular and upright.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Demibold already passes for bold, and oblique passes for italic, so neither is thickened
        // or slanted a second time.
        boldFound = weight >= FC_WEIGHT_DEMIBOLD;
        italicFound = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return file;
}

std::optional<FontFace> FindFaceForLanguage(std::string_view family, std::string_view language, bool bold) {
    if (!FontconfigReady()) return std::nullopt;
    const std::string name(family), lang(language);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    // The pattern keeps its own copy of the set, so this one can go at once.
    FcLangSetDestroy(wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPattern* match = BestMatch(pattern);
    if (match == nullptr) return std::nullopt;

    std::optional<FontFace> face;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    FcLangSet* covered = nullptr;
    const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                            SameFamily(reinterpret_cast<const char*>(matchedFamily), family);
    // A face of another family is only good when it really has the language's letters.
    const bool coversLanguage =
        FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
        FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(lang.c_str())) == FcLangEqual;
    // Coverage has to be FcLangEqual, so another family that covers the language only for a
    // different territory is turned down.
    if ((sameFamily || coversLanguage) && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // The index picks the face inside a collection file. Slant is not part of this search, so
        // italic is never faked here.
        face = FontFace{reinterpret_cast<const char*>(matchedFile), index, bold && weight < FC_WEIGHT_DEMIBOLD, false};
    }
    FcPatternDestroy(match);
    return face;
}

// Tries the request itself, then the default family, then the fallback; an empty name goes
// straight to the default. The outcome is kept under the name as given, even when nothing was
// found, so a font installed later is not noticed for a name already asked.
std::optional<FontFace> FontLibrary::Resolve(std::string_view font, bool bold, bool italic) {
    auto key = std::make_tuple(std::string(font), bold, italic);
    auto& faces = State().faces;
    if (auto it = faces.find(key); it != faces.end()) return it->second;

    std::optional<FontFace> face;
    if (!font.empty() && LooksLikeFile(font)) {
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing. A file's own weight and slant are not looked at, so the styles asked for are
        // passed on as synthetic.
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(font), error)) face = FontFace{std::string(font), 0, bold, italic};
    } else if (!font.empty()) {
        face = FaceOfFamily(font, bold, italic);
    }
    if (!face) face = FaceOfFamily(kDefaultFamily, bold, italic);
    if (!face) face = FaceOfFamily(kFallbackFamily, bold, italic);
    // Failures are cached per name and style, so without this flag each new combination would log
    // the same error.
    if (!face && !State().warnedMissing) {
        State().warnedMissing = true;
        Log::Error("no font found: install fonts-sil-andika or fonts-dejavu-core");
    }
    faces.emplace(std::move(key), face);
    return face;
}

TTF_Font* FontLibrary::Get(std::string_view font, int pixelSize, bool bold, bool italic) {
    auto face = Resolve(font, bold, italic);
    if (!face) return nullptr;
    return GetFace(*face, pixelSize);
}

// Returns the cached font for this face, size and style or opens it, and nullptr when SDL_ttf or
// the file fails. Opening one may close the least recently used, so a pointer from an earlier call
// should be fetched again rather than stored.
TTF_Font* FontLibrary::GetFace(const FontFace& found, int pixelSize) {
    const FontFace* face = &found;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
        return nullptr;
    }
    // Clamped before the key is built, so sizes 1024 and 3000 share one font, and zero or less
    // becomes 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const int style = (face->syntheticBold ? TTF_STYLE_BOLD : 0) | (face->syntheticItalic ? TTF_STYLE_ITALIC : 0);
    LibraryState& state = State();
    // The index is part of the key because faces of one collection share a file name: index 2 of
    // "a.ttc" becomes "a.ttc#2".
    auto key = std::make_tuple(face->file + "#" + std::to_string(face->index), pixelSize, style);
    if (auto it = state.fonts.find(key); it != state.fonts.end()) {
        it->second.lastUse = ++state.useCounter;
        return it->second.font;
    }
    // Room is made before opening, so the number of open fonts stays within the limit.
    if (state.fonts.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(state.fonts.begin(), state.fonts.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        state.fonts.erase(oldest);
    }
    TTF_Font* opened = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
    if (opened == nullptr) {
        Log::Warning("cannot open font " + face->file + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(opened, style);
    // Light hinting keeps the letter shapes round, which suits the large soft type of the screens.
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    state.fonts[key] = {opened, ++state.useCounter};
    return opened;
}

// Invalidates the font pointers handed out so far. Resolved faces are kept, so the next Get
// reopens files without a new search.
void FontLibrary::Clear() {
    for (auto& [key, open] : State().fonts) TTF_CloseFont(open.font);
    State().fonts.clear();
}

}  // namespace engine

namespace engine {

// Adds up the widths of pieces of at most 256 characters: 600 characters are measured as 256, 256
// and 88. Cuts fall where NextCharacter stops, and the loop relies on it moving forward. An empty
// line gives 0, and a piece that SDL_ttf cannot measure adds nothing.
int MeasureLine(TTF_Font* font, std::string_view line) {
    constexpr std::size_t kPiece = 256;
    int total = 0;
    for (std::size_t start = 0; start < line.size();) {
        std::size_t end = start;
        for (std::size_t characters = 0; end < line.size() && characters < kPiece; ++characters)
            end = NextCharacter(line, end);
        // SDL_ttf needs a terminated string, which a view into the middle of the line is not.
        const std::string piece(line.substr(start, end - start));
        int width = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &width, nullptr) == 0) total += width;
        start = end;
    }
    return total;
}

}  // namespace engine
