/*
 * Keeps ready-scaled copies of texture parts that a software renderer draws at the same size frame
 * after frame. Get answers null until a request has come in two consecutive frames, and its caller
 * must then stretch the source itself. EndFrame drops what the frame did not ask for and advances
 * the frame number, so it has to run once after each frame's requests. The copies belong to the
 * cache and do not follow later changes to the source's pixels; Forget discards them.
 */
#include "engine/render/StretchCache.hpp"

namespace engine {
namespace {

// Beyond this many pixels a copy costs more memory than its stretch costs time.
constexpr long long kLargestCopy = 1920LL * 1080LL;

}  // namespace

StretchCache::StretchCache(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    // A GPU stretches for free, and its filtering is not the software one's.
    _enabled = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

// Has to run before the renderer is destroyed, since SDL frees a renderer's textures along with
// it.
StretchCache::~StretchCache() { Clear(); }

void StretchCache::Clear() {
    for (auto& [key, entry] : _entries)
        if (entry.copy != nullptr) SDL_DestroyTexture(entry.copy);
    _entries.clear();
}

SDL_Texture* StretchCache::Get(SDL_Texture* source, const SDL_Rect& part, int width, int height) {
    if (!_enabled || source == nullptr || width <= 0 || height <= 0 || part.w <= 0 || part.h <= 0) return nullptr;
    // Widened before multiplying, so large sizes cannot overflow int.
    if (static_cast<long long>(width) * height > kLargestCopy) return nullptr;
    const Key key{source, part.x, part.y, part.w, part.h, width, height};
    // A first request inserts an entry without a copy; that is how the next frame knows of it.
    Entry& entry = _entries[key];
    // Asked in frame 7 and again in frame 8, 7 + 1 matches and the copy is made. A second request
    // within frame 7 does not match. The test must precede the update of lastFrame below.
    const bool drawnInTheFrameBefore = entry.lastFrame != 0 && entry.lastFrame + 1 == _frame;
    if (entry.copy == nullptr && drawnInTheFrameBefore) entry.copy = Make(key);
    entry.lastFrame = _frame;
    return entry.copy;
}

SDL_Texture* StretchCache::Make(const Key& key) {
    Uint32 format = 0;
    if (SDL_QueryTexture(key.source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (copy == nullptr) return nullptr;
    // The stretch alone, as the renderer makes it before it tints and blends: no blending, no tint.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(key.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.source, &a);
    SDL_GetTextureBlendMode(key.source, &blend);
    SDL_SetTextureColorMod(key.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.source, 255);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
    // Changing the target also changes the clip, so both are saved first and put back even when
    // the copy fails.
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    const SDL_Rect part{key.x, key.y, key.w, key.h};
    bool ok = SDL_SetRenderTarget(_renderer, copy) == 0;
    ok = ok && SDL_RenderCopy(_renderer, key.source, &part, nullptr) == 0;
    SDL_SetRenderTarget(_renderer, target);
    SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    SDL_SetTextureColorMod(key.source, r, g, b);
    SDL_SetTextureAlphaMod(key.source, a);
    SDL_SetTextureBlendMode(key.source, blend);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // The copy blends as its source does; its tint stays neutral for the caller to set.
    SDL_SetTextureBlendMode(copy, blend);
    ++made;
    return copy;
}

// One source can have several entries, for different parts and sizes, so the whole map is
// searched.
void StretchCache::Forget(SDL_Texture* source) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->first.source == source) {
            if (it->second.copy != nullptr) SDL_DestroyTexture(it->second.copy);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void StretchCache::EndFrame() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.lastFrame != _frame) {
            if (it->second.copy != nullptr) SDL_DestroyTexture(it->second.copy);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced only after the sweep; earlier, every entry used in this frame would look stale.
    ++_frame;
}

}  // namespace engine
