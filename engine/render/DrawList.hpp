#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A frame's drawing as the renderer calls it takes, kept so that a frame can be compared with the
// one before: when both would put the same calls to the same textures, the pixels already there
// are the frame.
class DrawList {
public:
    void Clear();
    bool IsEmpty() const { return _commands.empty(); }
    std::size_t Size() const { return _commands.size(); }

    void SetClip(const std::optional<SDL_Rect>& clip);
    void Fill(const SDL_FRect& target, SDL_Color color);
    // `source` empty for the whole texture.
    void Copy(SDL_Texture* texture, const std::optional<SDL_Rect>& source, const SDL_FRect& target, SDL_Color tint);
    void Geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

    // Makes the calls, in order, on the renderer's current target. `memory` is that target when
    // it is a software renderer's surface: translucent fills then go straight into its pixels.
    void Replay(SDL_Renderer* renderer, SDL_Surface* memory = nullptr) const;

    bool operator==(const DrawList& other) const;

private:
    enum class Kind { Clip, Fill, Copy, Geometry };
    struct Command {
        Kind kind = Kind::Fill;
        SDL_Texture* texture = nullptr;
        bool hasRect = false;
        SDL_Rect rect{};
        SDL_FRect target{};
        SDL_Color color{};
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Command& other) const;
    };

    std::vector<Command> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine
