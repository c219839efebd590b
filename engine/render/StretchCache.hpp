#pragma once

#include <SDL.h>

#include <compare>
#include <cstddef>
#include <map>

namespace engine {

// Stretched copies of textures, kept at the size they are drawn at, for the software renderer:
// its stretch with blending or tinting makes and fills a fresh surface on every draw, which costs
// many times a one-to-one copy. The copy is made exactly as that stretch makes its surface, so
// what lands on screen is the same. A stretch is kept from the second frame in a row it is drawn
// (a size that changes every frame, as in a tween, is not worth keeping) and freed after a frame
// without it.
class StretchCache {
public:
    explicit StretchCache(SDL_Renderer* renderer);
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // `part` of `source` stretched to `width` x `height` pixels, or nullptr when the caller is to
    // stretch it itself. Changes the render target for a moment when it makes a copy.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& part, int width, int height);
    // The pixels of `source` changed or it is about to go: its copies are dropped.
    void Forget(SDL_Texture* source);
    // Ends a frame: frees the copies that were not drawn in it.
    void EndFrame();
    void Clear();
    std::size_t Count() const { return _entries.size(); }
    bool IsEnabled() const { return _enabled; }

    // Copies made so far.
    std::size_t made = 0;

private:
    struct Key {
        SDL_Texture* source = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        SDL_Texture* copy = nullptr;
        unsigned long long lastFrame = 0;
    };
    SDL_Texture* Make(const Key& key);

    SDL_Renderer* _renderer;
    bool _enabled = false;
    std::map<Key, Entry> _entries;
    unsigned long long _frame = 1;
};

}  // namespace engine
