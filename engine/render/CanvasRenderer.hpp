#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/ImageMesh.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

class Canvas;
class Image;
class ParticleSystem;
class RawImage;
class RectTransform;
class SceneObject;
class Text;

// Draws the UI canvases with an SDL renderer onto its current target, `width` x `height` pixels.
// World space is screen pixels with y up; the renderer flips to SDL's y down at the very end.
class CanvasRenderer {
public:
    struct Stats {
        std::size_t graphicsDrawn = 0;
        std::size_t textRenders = 0;
        std::size_t textCacheHits = 0;
        std::size_t textureUploads = 0;
        std::size_t partialTextureUploads = 0;
    };

    explicit CanvasRenderer(SDL_Renderer* renderer);
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Every root canvas in drawing order, then the caches drop what is gone or unused.
    void DrawCanvases(int width, int height);
    // One canvas (and what draws in its order) on top of what is there.
    void DrawCanvas(Canvas& canvas, int width, int height);

    // Totals since the start.
    Stats GetStats() const;
    TextureCache& Textures() { return _textures; }
    TextCache& Texts() { return _texts; }

private:
    struct State {
        Affine2D world;
        float alpha = 1;
        std::optional<SDL_Rect> clip;
        float pixelScale = 1;
    };

    void Visit(SceneObject& object, State state, bool isCanvasRoot);
    void DrawImage(Image& image, RectTransform& rect, const State& state);
    void DrawRawImage(RawImage& image, RectTransform& rect, const State& state);
    void DrawText(Text& text, RectTransform& rect, const State& state);
    void DrawParticles(ParticleSystem& particles, RectTransform& rect, const State& state);
    void Submit(const Mesh& mesh, const Affine2D& world, Color color, SDL_Texture* texture);
    void ApplyClip(const std::optional<SDL_Rect>& clip);
    SDL_Rect ScreenBounds(RectTransform& rect, const Affine2D& world) const;

    SDL_Renderer* _renderer;
    TextureCache _textures;
    TextCache _texts;
    int _width = 0;
    int _height = 0;
    std::optional<SDL_Rect> _appliedClip;
    std::vector<SDL_Vertex> _vertices;
    std::size_t _graphicsDrawn = 0;
};

}  // namespace engine
