/*
 * Records drawing calls as plain commands, compares two recordings, and replays one on an SDL
 * renderer. Recording touches no renderer; the vertices and indices of all geometry are pooled in
 * two shared arrays, and each command keeps only offsets and counts into them. Textures are held
 * by pointer, so they must still exist at replay, and new pixels in the same texture leave two
 * lists equal.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>

#include "engine/render/SoftwareFill.hpp"

namespace engine {
namespace {

// SDL's structs are C types without operator==, hence these overloads. Floats are compared
// exactly, so a shift by a fraction of a pixel counts as a difference.
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && Same(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

}  // namespace

// The first offsets are left out because they are sums of the counts before them: when all earlier
// commands agree, the offsets do too. Fields that a kind does not use keep their defaults and
// compare equal.
bool DrawList::Command::operator==(const Command& other) const {
    return kind == other.kind && texture == other.texture && hasRect == other.hasRect &&
           (!hasRect || Same(rect, other.rect)) && Same(target, other.target) && Same(color, other.color) &&
           vertexCount == other.vertexCount && indexCount == other.indexCount;
}

// All three go together, since the commands' offsets point into the two pools. The vectors keep
// their capacity for the next recording.
void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::SetClip(const std::optional<SDL_Rect>& clip) {
    Command command;
    command.kind = Kind::Clip;
    command.hasRect = clip.has_value();
    if (clip) command.rect = *clip;
    _commands.push_back(command);
}

void DrawList::Fill(const SDL_FRect& target, SDL_Color color) {
    Command command;
    command.kind = Kind::Fill;
    command.target = target;
    command.color = color;
    _commands.push_back(command);
}

void DrawList::Copy(SDL_Texture* texture, const std::optional<SDL_Rect>& source, const SDL_FRect& target,
                    SDL_Color tint) {
    Command command;
    command.kind = Kind::Copy;
    command.texture = texture;
    command.hasRect = source.has_value();
    if (source) command.rect = *source;
    command.target = target;
    command.color = tint;
    _commands.push_back(command);
}

void DrawList::Geometry(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    Command command;
    command.kind = Kind::Geometry;
    command.texture = texture;
    // The offsets are read before the pools grow. After a first quad of 4 vertices and 6 indices,
    // the next command gets firstVertex 4 and firstIndex 6.
    command.firstVertex = _vertices.size();
    command.vertexCount = vertices.size();
    command.firstIndex = _indices.size();
    command.indexCount = indices.size();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    _commands.push_back(command);
}

// Commands come first as the cheap test. Vertices need the four-iterator std::equal, which also
// compares lengths, because SDL_Vertex has no operator== for the vector to use.
bool DrawList::operator==(const DrawList& other) const {
    return _commands == other._commands && _indices == other._indices &&
           std::equal(_vertices.begin(), _vertices.end(), other._vertices.begin(), other._vertices.end(),
                      [](const SDL_Vertex& a, const SDL_Vertex& b) { return Same(a, b); });
}

void DrawList::Replay(SDL_Renderer* renderer, SDL_Surface* memory) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Points into _commands, which cannot change during this const method. It mirrors the
    // renderer's clip for BlendFill, which writes pixels without the renderer and has to cut by
    // itself.
    const Command* clip = nullptr;
    for (const Command& c : _commands) {
        switch (c.kind) {
            case Kind::Clip:
                SDL_RenderSetClipRect(renderer, c.hasRect ? &c.rect : nullptr);
                clip = c.hasRect ? &c : nullptr;
                break;
            case Kind::Fill:
                if (memory != nullptr && c.color.a < 255) {
                    // Placed on whole pixels as the renderer places a fill, after what it has queued.
                    const SDL_Rect place{static_cast<int>(c.target.x), static_cast<int>(c.target.y),
                                         std::max(static_cast<int>(c.target.w), 1), std::max(static_cast<int>(c.target.h), 1)};
                    // SDL may batch calls, so without the flush an earlier copy could still be
                    // waiting and land on top of this fill.
                    SDL_RenderFlush(renderer);
                    // A refusal, for a surface in another pixel format, falls through to the
                    // renderer's own fill below.
                    if (BlendFill(*memory, place, clip != nullptr ? &clip->rect : nullptr, c.color)) break;
                }
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                // An opaque fill replaces what is under it; the software renderer's blending
                // path would cost ten times as much for the same pixels.
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRectF(renderer, &c.target);
                // The blend mode outlives the call; left at NONE, the next translucent fill would
                // overwrite instead of blend.
                if (c.color.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Copy:
                // Tint and alpha are stored on the texture, not passed with the copy, so a texture
                // shared by several commands needs them set each time.
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopyF(renderer, c.texture, c.hasRect ? &c.rect : nullptr, &c.target);
                break;
            case Kind::Geometry:
                // Vertices carry their own colours; a tint left by an earlier Copy of this texture
                // would multiply into them.
                if (c.texture != nullptr) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                }
                // The indices stay relative to their own command's first vertex, because the
                // vertex pointer is already moved to it.
                SDL_RenderGeometry(renderer, c.texture, _vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                                   _indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
                break;
        }
    }
}

}  // namespace engine
