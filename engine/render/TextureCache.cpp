/*
 * Keeps a GPU copy of each picture asked for and uploads only what changed since the last request.
 * Get finds the entry by the picture's address, checks that it still belongs to the same owner,
 * creates the copy if needed and compares versions. Entries hold pictures weakly, so a copy
 * outlives its picture until Sweep, reuse of the address or the destructor releases it.
 */
#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _entries) Release(entry);
}

void TextureCache::Release(Entry& entry) {
    // The callback runs while the texture is still alive, so whoever listens can finish work that
    // uses it.
    if (entry.gpu != nullptr && beforeChange) beforeChange(entry.gpu);
    if (entry.gpu != nullptr) {
        SDL_DestroyTexture(entry.gpu);
        ++releases;
    }
    entry.gpu = nullptr;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return nullptr;
    // Creates an empty entry for an unknown address; its weak pointer counts as expired, so it
    // takes the path of a new owner.
    Entry& entry = _entries[texture.get()];
    // A new texture may live where a freed one lived; only the same owner counts as a hit.
    const bool same = !entry.texture.owner_before(texture) && !texture.owner_before(entry.texture) &&
                      !entry.texture.expired();
    if (!same) {
        Release(entry);
        entry.texture = texture;
        entry.version = 0;
    }
    if (entry.gpu == nullptr) {
        entry.gpu = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->GetWidth(),
                                      texture->GetHeight());
        if (entry.gpu == nullptr) {
            Log::Warning("cannot upload texture " + texture->GetName() + ": " + SDL_GetError());
            // Leaves no entry without a texture behind, so the next call tries again.
            _entries.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.gpu, SDL_ScaleModeLinear);
        entry.version = 0;
    }
    if (entry.version != texture->GetVersion()) {
        // A fresh copy has seen no version yet, so it takes the whole picture.
        const std::optional<RectInt> dirty =
            entry.version != 0 ? texture->DirtyRectSince(entry.version) : std::optional<RectInt>{};
        // Bytes in a full row at 4 per pixel, 1024 for a width of 256. Partial uploads need it
        // too, since their rows lie that far apart in the whole picture.
        const int pitch = texture->GetWidth() * 4;
        if (beforeChange) beforeChange(entry.gpu);
        if (!dirty.has_value()) {
            SDL_UpdateTexture(entry.gpu, nullptr, texture->Pixels().data(), pitch);
            ++fullUploads;
        } else if (const RectInt changed = *dirty; !changed.IsEmpty()) {
            const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
            SDL_UpdateTexture(entry.gpu, &rect, texture->PixelAt(changed.x, changed.y), pitch);
            ++partialUploads;
        }
        texture->ClearDirty();
        // Recorded even when the changed area was empty, so an unchanged picture skips this block
        // next time.
        entry.version = texture->GetVersion();
    }
    return entry.gpu;
}

void TextureCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            Release(it->second);
            // `erase` returns the next entry, as the erased iterator can no longer be advanced.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
