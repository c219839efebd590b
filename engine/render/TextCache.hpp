#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// What decides the pixels of a drawn text; a text whose key did not change is never drawn again.
// Colour is not part of it: the texture is white and the colour tints it when drawn.
struct TextKey {
    std::string text;
    std::string font;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    // Pixels; 0 when the text does not wrap.
    int wrapWidth = 0;
    // Pixels; a line of a text that does not wrap is cut with an ellipsis at this width. 0 for none.
    int clipWidth = 0;
    int lineSpacingPermille = 1000;
    // 0 left, 1 centre, 2 right: where shorter lines sit within the block.
    int horizontalAlignment = 1;
    // The language code the text is written in: it picks the faces of its scripts and its direction.
    std::string language = "en";

    auto operator<=>(const TextKey&) const = default;
};

// A text block drawn into a texture, white on transparent, `width` x `height` pixels. An empty
// text has no texture.
struct TextBlock {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// The text textures of one renderer. Blocks not used for a while are freed.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const TextBlock& Get(const TextKey& key);
    // Ends a frame: frees blocks unused for `keepFrames` frames.
    void EndFrame(unsigned keepFrames = 300);
    std::size_t Count() const { return _entries.size(); }

    // Blocks drawn and blocks found ready, since the start.
    std::size_t renders = 0;
    std::size_t hits = 0;

private:
    struct Entry {
        TextBlock block;
        unsigned long long lastFrame = 0;
    };
    TextBlock Render(const TextKey& key);

    SDL_Renderer* _renderer;
    std::map<TextKey, Entry> _entries;
    unsigned long long _frame = 0;
};

}  // namespace engine
