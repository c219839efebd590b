#pragma once

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/ImageMesh.hpp"
#include "engine/render/StretchCache.hpp"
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
        // Frames drawn, and frames whose drawing would have been the same as what was there.
        std::size_t framesDrawn = 0;
        std::size_t framesKept = 0;
    };

    // `memory`: the surface a software renderer draws into, when it draws into memory (headless).
    explicit CanvasRenderer(SDL_Renderer* renderer, SDL_Surface* memory = nullptr);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // A whole frame: the clear colour and every root canvas in drawing order, then the caches drop
    // what is gone or unused. When it would draw exactly what the frame before drew, the target
    // keeps that frame and nothing is drawn; returns whether it drew.
    bool DrawFrame(int width, int height, SDL_Color clear);
    // The target no longer holds the last frame (a new target, a lost one): the next frame draws.
    void Invalidate();
    // Every root canvas in drawing order on top of what is there, then the caches drop what is
    // gone or unused.
    void DrawCanvases(int width, int height);
    // One canvas (and what draws in its order) on top of what is there.
    void DrawCanvas(Canvas& canvas, int width, int height);

    // Totals since the start.
    Stats GetStats() const;
    TextureCache& Textures() { return _textures; }
    TextCache& Texts() { return _texts; }
    StretchCache& Stretches() { return _stretches; }

private:
    struct State {
        Affine2D world;
        float alpha = 1;
        std::optional<SDL_Rect> clip;
        float pixelScale = 1;
        // Under a right-to-left layout's mirror (and not turned back by a part that keeps its sides).
        bool mirrored = false;
    };

    void Record(Canvas& canvas, int width, int height);
    void EndFrame();
    std::size_t ContentChanges() const;
    void Visit(SceneObject& object, State state, bool isCanvasRoot);
    void DrawImage(Image& image, RectTransform& rect, const State& state);
    void DrawRawImage(RawImage& image, RectTransform& rect, const State& state);
    void DrawText(Text& text, RectTransform& rect, const State& state);
    void DrawParticles(ParticleSystem& particles, RectTransform& rect, const State& state);
    void Submit(const Mesh& mesh, const Affine2D& world, Color color, SDL_Texture* texture);
    void ApplyClip(const std::optional<SDL_Rect>& clip);
    SDL_Texture* Stretched(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);
    SDL_Rect ScreenBounds(RectTransform& rect, const Affine2D& world) const;

    SDL_Renderer* _renderer;
    SDL_Surface* _memory;
    TextureCache _textures;
    TextCache _texts;
    StretchCache _stretches;
    int _width = 0;
    int _height = 0;
    std::optional<SDL_Rect> _appliedClip;
    std::vector<SDL_Vertex> _vertices;
    std::size_t _graphicsDrawn = 0;
    DrawList _list;
    DrawList _last;
    bool _lastValid = false;
    int _lastWidth = 0;
    int _lastHeight = 0;
    SDL_Color _lastClear{};
    std::size_t _framesDrawn = 0;
    std::size_t _framesKept = 0;
};

}  // namespace engine
