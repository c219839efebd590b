#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "engine/graphics/Texture.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The GPU copies of engine textures for one renderer. A copy follows its texture's version and
// uploads only the changed part when the texture says which part changed; copies of textures
// that no longer exist are freed by Sweep().
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The up-to-date copy, or nullptr when the renderer cannot hold the texture.
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    void Sweep();
    std::size_t Count() const { return _entries.size(); }

    // Runs before a copy's pixels change or the copy goes, so that what was made from it goes too.
    std::function<void(SDL_Texture*)> beforeChange;

    // Uploads so far, whole and partial.
    std::size_t fullUploads = 0;
    std::size_t partialUploads = 0;
    // Copies freed so far.
    std::size_t releases = 0;

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        SDL_Texture* gpu = nullptr;
        unsigned long long version = 0;
    };
    void Release(Entry& entry);

    SDL_Renderer* _renderer;
    std::map<const Texture*, Entry> _entries;
};

}  // namespace engine
