/*
 * Renders whole blocks of text into textures and keeps them for as long as they are drawn. Get
 * returns the block for a key, rendering it on a miss, and stamps it with the current frame;
 * EndFrame advances the frame and frees blocks left unused too long. Render wraps or shortens the
 * text, draws each line to its own surface, stacks the lines on one canvas and uploads that. The
 * cache owns the textures, so callers only borrow them.
 */
#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/TextShaper.hpp"

namespace engine {
namespace {
// Beyond this a texture may not fit the GPU; such a text is cut at the bottom.
constexpr int kMaxTextureSide = 8192;
}

// Has to run while the renderer still exists, because destroying an SDL renderer also frees its
// textures.
TextCache::~TextCache() {
    for (auto& [key, entry] : _entries)
        if (entry.block.texture != nullptr) SDL_DestroyTexture(entry.block.texture);
}

// Blocks without a texture, as for blank text, are cached too. The reference points into the cache
// and should not be held past EndFrame, which may drop the entry.
const TextBlock& TextCache::Get(const TextKey& key) {
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        ++hits;
    } else {
        ++renders;
        it = _entries.emplace(key, Entry{Render(key), 0}).first;
    }
    it->second.lastFrame = _frame;
    return it->second.block;
}

void TextCache::EndFrame(unsigned keepFrames) {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // With keepFrames 1, a block last drawn in frame 5 survives the step to 6 and is freed at
        // 7. With 0, even the blocks of the frame just ended go.
        if (_frame - it->second.lastFrame > keepFrames) {
            if (it->second.block.texture != nullptr) SDL_DestroyTexture(it->second.block.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

TextBlock TextCache::Render(const TextKey& key) {
    if (key.text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    const FontRequest request{key.font, key.pixelSize, key.bold, key.italic, key.language};
    if (!FontLibrary::Resolve(key.font, key.bold, key.italic)) return {};

    auto measure = [&request](std::string_view piece) { return ShapedWidth(piece, request); };
    const LineMetrics metrics = MetricsOf(key.text.size() <= 4096 ? std::string_view(key.text) : std::string_view(key.text).substr(0, 4096), request);
    // Spacing is in thousandths: a skip of 40 at 1500 gives 60, and maxLines is then 8192 / 60 + 1
    // = 137. The minimum of 1 keeps that division from failing when the spacing is tiny or zero.
    const int lineSkip = std::max(1, static_cast<int>(metrics.lineSkip * key.lineSpacingPermille / 1000));
    // Only lines that can be seen are laid out and drawn, and none wider than its bound, so neither
    // the time nor the memory follows the length of the text.
    const std::size_t maxLines = static_cast<std::size_t>(kMaxTextureSide / lineSkip + 1);
    std::vector<std::string> lines = WrapLines(key.text, key.wrapWidth, measure, maxLines);
    // Without wrapping nothing has limited the line width yet, so each line is shortened to the
    // clip width or, failing that, the texture limit.
    if (key.wrapWidth <= 0) {
        const int widest = key.clipWidth > 0 ? std::min(key.clipWidth, kMaxTextureSide) : kMaxTextureSide;
        for (std::string& line : lines) line = FitWithEllipsis(line, widest, measure);
    }
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        SDL_Surface* surface = line.empty() ? nullptr : RenderShapedLine(line, request, metrics);
        // Empty lines are stored as nullptr so that an index still equals the line number, which
        // sets the vertical position below.
        rendered.push_back(surface);
        if (surface != nullptr) width = std::max(width, surface->w);
    }
    // Each line but the last takes one skip, and the last its full height: three lines with skip
    // 60 and height 50 need 170 pixels.
    const int height = std::min(kMaxTextureSide, static_cast<int>(lines.size() - 1) * lineSkip + metrics.height);
    width = std::min(width, kMaxTextureSide);

    TextBlock block;
    if (width > 0 && height > 0) {
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (canvas != nullptr) {
            // Transparent white, so that blending lines that overlap (tight line spacing) keeps them white.
            SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* line = rendered[i];
                if (line == nullptr) continue;
                // 0 is left, 1 is centred and other values are right: a 200 pixel line on a 300
                // pixel canvas starts at 0, 50 or 100.
                const int x = key.horizontalAlignment == 0 ? 0
                              : key.horizontalAlignment == 1 ? (width - line->w) / 2
                                                             : width - line->w;
                SDL_Rect target{x, static_cast<int>(i) * lineSkip, line->w, line->h};
                // Blending lets the empty parts of a line's surface leave the line above intact
                // where the two overlap.
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(line, nullptr, canvas, &target);
            }
            block.texture = SDL_CreateTextureFromSurface(_renderer, canvas);
            if (block.texture != nullptr) {
                SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
                block.width = width;
                block.height = height;
            } else {
                Log::Warning(std::string("cannot upload text: ") + SDL_GetError());
            }
            SDL_FreeSurface(canvas);
        }
    }
    // The texture holds its own pixels, so the line surfaces can go; SDL_FreeSurface ignores the
    // nullptr of empty lines.
    for (SDL_Surface* surface : rendered) SDL_FreeSurface(surface);
    return block;
}

}  // namespace engine
