/*
 * Turns the trees of canvas objects into a list of draw calls and replays that list through SDL.
 * Record gathers what a canvas inherits from its ancestors, Visit walks down from the canvas with
 * that state, the Draw methods build a mesh for each graphic, and Submit turns the mesh into list
 * entries. DrawFrame compares the new list with the last one and leaves the picture alone when
 * nothing changed. Canvas coordinates have y pointing up while the screen's points down, so Submit
 * and ScreenBounds flip y with _height, which Record must have set first.
 */
#include "engine/render/CanvasRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/render/TextLanguage.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

// Clamped first, since a value outside 0 to 1 would wrap around in eight bits. 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// No clip means unlimited, so the rectangle itself becomes the clip. Rectangles that do not meet
// give a zero-sized clip and not an empty optional, which would mean drawing everywhere.
std::optional<SDL_Rect> Intersect(const std::optional<SDL_Rect>& clip, const SDL_Rect& rect) {
    if (!clip) return rect;
    SDL_Rect result{};
    if (SDL_IntersectRect(&*clip, &rect, &result) == SDL_FALSE) return SDL_Rect{0, 0, 0, 0};
    return result;
}

Affine2D LocalAffine(const Transform& transform) {
    return transform.LocalAffine();
}

// The opacity that the groups above an object leave it, nearest group first.
float AncestorAlpha(SceneObject* object) {
    // Opacities multiply: groups of 0.5 and 0.8 leave 0.4. A disabled group is passed over
    // together with its wish to ignore the groups above.
    float alpha = 1;
    for (SceneObject* o = object; o != nullptr; o = o->GetParent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsEnabled()) continue;
        alpha *= group->alpha;
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

// The canvas scale that text is drawn at, so that it is sharp at the size it appears.
float RootScale(Canvas& canvas) {
    // Each canvas found higher up replaces the one before, so the outermost decides. A scale of
    // zero or less becomes 1, because DrawText divides by it.
    Canvas* root = &canvas;
    for (SceneObject* o = canvas.GetSceneObject().GetParent(); o != nullptr; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root->ScaleFactor() > 0 ? root->ScaleFactor() : 1.0f;
}

// Reads the anchor as a cell in three rows of three, so both helpers depend on the order of the
// enum's values. Value 5 is column 2 (right) and row 1 (middle).
int HorizontalOf(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
int VerticalOf(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, SDL_Surface* memory)
    : _renderer(renderer), _memory(memory), _textures(renderer), _texts(renderer), _stretches(renderer) {
    // Stretched copies are made from a texture's pixels, so they have to be forgotten when those
    // pixels are about to change.
    _textures.beforeChange = [this](SDL_Texture* texture) { _stretches.Forget(texture); };
}

// The callback captures this and reaches into _stretches. It is cleared before the members are
// destroyed, so that no call during their teardown finds that cache already gone.
CanvasRenderer::~CanvasRenderer() { _textures.beforeChange = nullptr; }

CanvasRenderer::Stats CanvasRenderer::GetStats() const {
    return {_graphicsDrawn, _texts.renders, _texts.hits, _textures.fullUploads, _textures.partialUploads,
            _framesDrawn, _framesKept};
}

// A sum of running counts that means nothing by itself; DrawFrame only asks whether it moved while
// a frame was recorded.
std::size_t CanvasRenderer::ContentChanges() const {
    return _textures.fullUploads + _textures.partialUploads + _textures.releases + _texts.renders + _stretches.made;
}

bool CanvasRenderer::DrawFrame(int width, int height, SDL_Color clear) {
    // Taken before recording, because recording is what fetches textures, renders text and makes
    // stretched copies.
    const std::size_t changesBefore = ContentChanges();
    _list.Clear();
    for (Canvas* canvas : Canvas::SortedRootCanvases()) Record(*canvas, width, height);
    // Textures that got new pixels, or copies made or freed meanwhile, may sit behind the same calls.
    const bool same = _lastValid && ContentChanges() == changesBefore && width == _lastWidth &&
                      height == _lastHeight && clear.r == _lastClear.r && clear.g == _lastClear.g &&
                      clear.b == _lastClear.b && clear.a == _lastClear.a && _list == _last;
    // The target still holds the last picture, so an unchanged frame needs no drawing at all.
    if (same) {
        ++_framesKept;
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(_renderer);
        // The memory surface is passed along only while no render target is set; with one set,
        // drawing goes into that texture and not into the surface.
        _list.Replay(_renderer, SDL_GetRenderTarget(_renderer) == nullptr ? _memory : nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        ++_framesDrawn;
        // The list just drawn becomes the one to compare with, without a copy; the older one is
        // cleared at the next recording.
        std::swap(_list, _last);
        _lastValid = true;
        _lastWidth = width;
        _lastHeight = height;
        _lastClear = clear;
    }
    // Kept frames end like drawn ones, so the caches go through the same steps for both.
    EndFrame();
    // True when the picture was drawn anew, false when the last one was kept.
    return !same;
}

// Makes the next DrawFrame draw in full. Needed when the target's pixels no longer match the last
// list, which the comparison cannot notice.
void CanvasRenderer::Invalidate() { _lastValid = false; }

// Has to come after the replay: the list holds plain texture pointers, and the sweep may release
// textures.
void CanvasRenderer::EndFrame() {
    _textures.Sweep();
    _texts.EndFrame();
    _stretches.EndFrame();
}

// Draws without clearing the target and without comparing. The target then no longer shows what
// _last describes, so the next DrawFrame must not keep it.
void CanvasRenderer::DrawCanvases(int width, int height) {
    _list.Clear();
    for (Canvas* canvas : Canvas::SortedRootCanvases()) Record(*canvas, width, height);
    _list.Replay(_renderer);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _lastValid = false;
    EndFrame();
}

// Leaves out EndFrame, so drawing a single canvas does not count as a frame for the caches.
void CanvasRenderer::DrawCanvas(Canvas& canvas, int width, int height) {
    _list.Clear();
    Record(canvas, width, height);
    _list.Replay(_renderer);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _lastValid = false;
}

void CanvasRenderer::Record(Canvas& canvas, int width, int height) {
    _width = width;
    _height = height;
    // _appliedClip mirrors the clip last written to the list. The two are reset together, or
    // ApplyClip would skip a change that this canvas needs.
    _appliedClip.reset();
    _list.SetClip(std::nullopt);

    SceneObject& object = canvas.GetSceneObject();
    // A canvas that draws in its own order still sits inside its parents' rectangles, groups and masks.
    std::vector<SceneObject*> ancestors;
    for (SceneObject* o = object.GetParent(); o != nullptr; o = o->GetParent()) ancestors.push_back(o);
    State state;
    state.pixelScale = RootScale(canvas);
    // Collected from the inside out but applied from the outermost in, since each world transform
    // is the parent's times the local one.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        SceneObject* ancestor = *it;
        auto* rect = ancestor->GetComponent<RectTransform>();
        if (rect != nullptr) rect->Sync();
        state.world = state.world * LocalAffine(ancestor->GetTransform());
        // Works as an exclusive or: a mirrored object inside a mirrored parent is the right way
        // round again.
        state.mirrored = state.mirrored != ancestor->GetTransform().mirrored;
        auto* mask = ancestor->GetComponent<RectMask2D>();
        if (mask != nullptr && mask->IsEnabled() && rect != nullptr)
            state.clip = Intersect(state.clip, ScreenBounds(*rect, state.world));
    }
    // Starts at the parent because Visit applies the canvas object's own group; starting at the
    // object would count that group twice.
    state.alpha = object.GetParent() != nullptr ? AncestorAlpha(object.GetParent()) : 1.0f;
    // The flag lets the canvas past the check that leaves canvases with their own order out of
    // their parent's walk.
    Visit(object, state, true);
}

// Draws an object before its children, so children appear on top and later siblings cover earlier
// ones. State is passed by value: what an object changes reaches its descendants but not its
// siblings.
void CanvasRenderer::Visit(SceneObject& object, State state, bool isCanvasRoot) {
    if (!object.IsActiveSelf()) return;
    if (!isCanvasRoot) {
        if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr) {
            // A switched-off canvas hides its part; one with its own order is drawn in that order.
            if (!canvas->IsEnabled() || canvas->overrideSorting) return;
        }
    }
    auto* rect = object.GetComponent<RectTransform>();
    // Comes before the transform and the rectangle are read, in the same order as in Record.
    if (rect != nullptr) rect->Sync();
    state.world = state.world * LocalAffine(object.GetTransform());
    state.mirrored = state.mirrored != object.GetTransform().mirrored;

    if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->IsEnabled())
        state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    if (auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->IsEnabled() && rect != nullptr) {
        state.clip = Intersect(state.clip, ScreenBounds(*rect, state.world));
        // Nothing drawn further down this walk could show through an empty clip.
        if (state.clip->w <= 0 || state.clip->h <= 0) return;
    }

    // Zero opacity skips this object's graphics but not its children: a group below that ignores
    // its parents can be visible again.
    if (rect != nullptr && state.alpha > 0) {
        for (const auto& component : object.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
            ApplyClip(state.clip);
            // A copy, so that the turn below does not reach the next graphic or the children. The
            // turn sends x to twice the centre minus x: with the centre at 50, 10 goes to 90, and
            // the rectangle covers the same place as before.
            State drawn = state;
            // Mirrored in place, the graphic is turned back about its own middle so that it reads
            // as it was drawn.
            if (state.mirrored && !graphic->turnsWithLayout)
                drawn.world = state.world * Affine2D{-1, 0, 0, 1, 2 * rect->GetRect().Center().x, 0};
            if (auto* image = dynamic_cast<Image*>(graphic)) DrawImage(*image, *rect, drawn);
            else if (auto* raw = dynamic_cast<RawImage*>(graphic)) DrawRawImage(*raw, *rect, drawn);
            else if (auto* text = dynamic_cast<Text*>(graphic)) DrawText(*text, *rect, drawn);
            else if (auto* particles = dynamic_cast<ParticleSystem*>(graphic)) DrawParticles(*particles, *rect, drawn);
        }
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) Visit(*object.GetChild(i), state, false);
}

void CanvasRenderer::DrawImage(Image& image, RectTransform& rectTransform, const State& state) {
    Color color = image.DrawColor();
    color.a *= state.alpha;
    if (color.a <= 0) return;
    Rect rect = rectTransform.GetRect();
    Rect uv{0, 0, 1, 1};
    SDL_Texture* texture = nullptr;
    const Sprite* sprite = image.sprite.get();
    // Without a sprite the texture stays null and the image becomes a plain coloured shape. A
    // sprite whose texture cannot be had draws nothing, so no solid block appears in its place.
    if (sprite != nullptr && sprite->GetTexture()) {
        texture = _textures.Get(sprite->GetTexture());
        if (texture == nullptr) return;
        const auto tw = static_cast<float>(sprite->GetTexture()->GetWidth());
        const auto th = static_cast<float>(sprite->GetTexture()->GetHeight());
        const Rect r = sprite->GetRect();
        // Turns the sprite's pixel rectangle into fractions of its texture: x 64 and width 32 in a
        // texture 256 wide give 0.25 and 0.125.
        uv = {r.x / tw, r.y / th, r.width / tw, r.height / th};
        // Sliced images are left out because their middle is meant to stretch. The height check
        // keeps the ratio from dividing by zero.
        if (image.preserveAspect && image.type != Image::Type::Sliced && r.height > 0)
            rect = PreserveAspect(rect, rectTransform.pivot, r.width / r.height);
    }

    Mesh mesh;
    if (image.type == Image::Type::Filled) {
        mesh = FilledMesh(rect, uv, image.fillMethod, image.fillAmount);
    } else if (image.type == Image::Type::Sliced && sprite != nullptr && texture != nullptr &&
               !sprite->GetBorder().IsZero()) {
        // The border is needed in two measures: canvas units for the corners' size and texture
        // fractions for what they show. 20 pixels at 2 pixels per unit are 10 units, and in a
        // texture 200 wide a fraction of 0.1.
        const Sprite::Border b = sprite->GetBorder();
        const float perUnit = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
        const auto tw = static_cast<float>(sprite->GetTexture()->GetWidth());
        const auto th = static_cast<float>(sprite->GetTexture()->GetHeight());
        mesh = SlicedMesh(rect, uv, {b.left / perUnit, b.bottom / perUnit, b.right / perUnit, b.top / perUnit},
                          {b.left / tw, b.bottom / th, b.right / tw, b.top / th}, image.fillCenter);
    } else {
        // Sliced images without a sprite or a border end up here too and are stretched whole.
        mesh = SimpleMesh(rect, uv);
    }
    Submit(mesh, state.world, color, texture);
}

void CanvasRenderer::DrawRawImage(RawImage& image, RectTransform& rectTransform, const State& state) {
    Color color = image.DrawColor();
    color.a *= state.alpha;
    if (color.a <= 0) return;
    SDL_Texture* texture = nullptr;
    if (image.texture) {
        texture = _textures.Get(image.texture);
        if (texture == nullptr) return;
    }
    // uvRect is already in texture fractions, so it goes in unchanged; without a texture this is a
    // plain coloured rectangle.
    Submit(SimpleMesh(rectTransform.GetRect(), image.uvRect), state.world, color, texture);
}

void CanvasRenderer::DrawParticles(ParticleSystem& particles, RectTransform& rectTransform, const State& state) {
    if (particles.Particles().empty()) return;
    SDL_Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    if (const Sprite* sprite = particles.sprite.get(); sprite != nullptr && sprite->GetTexture()) {
        texture = _textures.Get(sprite->GetTexture());
        const auto tw = static_cast<float>(sprite->GetTexture()->GetWidth());
        const auto th = static_cast<float>(sprite->GetTexture()->GetHeight());
        const Rect r = sprite->GetRect();
        uv = {r.x / tw, r.y / th, r.width / tw, r.height / th};
    }
    // Particle positions count from the middle of the rectangle, not from its corner.
    const Vector2 centre = rectTransform.GetRect().Center();
    const Color tint = particles.tint;
    for (const ParticleSystem::Particle& p : particles.Particles()) {
        Color color = particles.ColorOf(p);
        color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * state.alpha};
        if (color.a <= 0) continue;
        const float size = particles.SizeOf(p);
        // The position is the particle's middle, hence the half size taken off. With the centre at
        // 50, a particle of size 8 at x 10 spans 56 to 64.
        const Rect quad{centre.x + p.position.x - size / 2, centre.y + p.position.y - size / 2, size, size};
        Submit(SimpleMesh(quad, uv), state.world, color, texture);
    }
}

void CanvasRenderer::DrawText(Text& text, RectTransform& rectTransform, const State& state) {
    Color color = text.DrawColor();
    color.a *= state.alpha;
    if (color.a <= 0 || text.GetText().empty()) return;
    const Rect rect = rectTransform.GetRect();
    const float scale = state.pixelScale;
    // The key must hold whatever changes the rendered pixels, or a cached block would be shown for
    // the wrong text. Colour stays out of it: Submit applies it as a tint, so a fading text keeps
    // its block.
    TextKey key;
    key.text = text.GetText();
    key.font = text.font;
    // Rendered at the size it has on screen: 24 units at a scale of 1.5 become 36 pixels. At least
    // 1, however small the rectangle or scale.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(text.FittedFontSize(rect.width, rect.height) * scale)));
    key.bold = text.bold;
    key.italic = text.italic;
    // The small addition keeps a width that float arithmetic left at 199.9999 from losing a pixel
    // to the floor.
    const int widthInPixels = std::max(1, static_cast<int>(std::floor(rect.width * scale + 0.01f)));
    // One of the two widths is set and the other is 0, so wrapped and clipped renderings of a text
    // have different keys.
    key.wrapWidth = text.wrap ? widthInPixels : 0;
    key.clipWidth = text.wrap ? 0 : widthInPixels;
    // Kept as a whole number so that keys compare exactly; 1.25 becomes 1250.
    key.lineSpacingPermille = static_cast<int>(std::lround(text.lineSpacing * 1000));
    // Text set at the start of its line (the left) starts at the right in a mirrored layout.
    int horizontal = HorizontalOf(text.alignment);
    // Swaps left (0) and right (2); the centre (1) stays.
    if (state.mirrored && horizontal != 1) horizontal = 2 - horizontal;
    key.horizontalAlignment = horizontal;
    key.language = TextLanguage::Current();
    const TextBlock& block = _texts.Get(key);
    if (block.texture == nullptr) return;

    // Back from pixels to canvas units, because the world transform scales up again: 300 pixels at
    // 1.5 are 200 units.
    const float width = block.width / scale;
    const float height = block.height / scale;
    const int vertical = VerticalOf(text.alignment);
    const float x = horizontal == 0 ? rect.x : horizontal == 1 ? rect.x + (rect.width - width) / 2 : rect.xMax() - width;
    // With y pointing up, a text at the top hangs down from yMax and one at the bottom starts at
    // rect.y.
    const float y = vertical == 0 ? rect.yMax() - height : vertical == 1 ? rect.y + (rect.height - height) / 2 : rect.y;
    Rect place{x, y, width, height};

    Affine2D world = state.world;
    // Drawn at its own pixel size and not turned, a text lands on whole pixels so it stays sharp.
    const bool pixelAligned = std::abs(world.b) < 1e-4f && std::abs(world.c) < 1e-4f &&
                              std::abs(world.a - scale) < 1e-3f && std::abs(world.d - scale) < 1e-3f;
    if (pixelAligned) {
        const Vector2 topLeft = world.Apply({place.x, place.yMax()});
        const float screenX = std::round(topLeft.x);
        // Rounded as a distance from the top of the screen. With a height of 720 and the corner at
        // 699.6, the distance 20.4 becomes 20; Submit flips the place back to the same row.
        const float screenTop = std::round(_height - topLeft.y);
        // The place is now in screen pixels, so the scale must not be applied a second time.
        world = Affine2D{1, 0, 0, 1, 0, 0};
        place = {screenX, _height - screenTop - block.height, static_cast<float>(block.width),
                 static_cast<float>(block.height)};
    }
    Submit(SimpleMesh(place, {0, 0, 1, 1}), world, color, block.texture);
}

void CanvasRenderer::Submit(const Mesh& mesh, const Affine2D& world, Color color, SDL_Texture* texture) {
    if (mesh.IsEmpty()) return;
    const SDL_Color tint{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    ++_graphicsDrawn;
    // Unturned rectangles go as copies: the software renderer filters those properly (its
    // triangle path samples the nearest texel and mishandles tiny textures).
    if (mesh.quads && std::abs(world.b) < 1e-6f && std::abs(world.c) < 1e-6f && world.a > 0 && world.d > 0) {
        int textureWidth = 0, textureHeight = 0;
        if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        // Four vertices make one quad, and the first and third are its opposite corners, enough to
        // describe an unturned rectangle.
        for (std::size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
            const MeshVertex& low = mesh.vertices[q];
            const MeshVertex& high = mesh.vertices[q + 2];
            const Vector2 a = world.Apply(low.position);
            const Vector2 b = world.Apply(high.position);
            // The copy lands on whole pixels. Each edge is rounded on its own, so parts that meet
            // (the nine of a sliced box) meet on the same pixel at any scale; cutting a part's
            // start and its width off separately left a pixel between them.
            const float left = std::round(a.x), right = std::round(b.x);
            // The flip swaps the edges: the corner with the higher y gives the top on screen.
            const float top = std::round(static_cast<float>(_height) - b.y);
            const float bottom = std::round(static_cast<float>(_height) - a.y);
            // A part that rounds to no width or height is left out.
            if (right <= left || bottom <= top) continue;
            const SDL_FRect target{left, top, right - left, bottom - top};
            if (texture == nullptr) {
                _list.Fill(target, tint);
                continue;
            }
            // Texture rows run from the top; uv fractions from the bottom.
            const float u0 = low.uv.x * textureWidth, u1 = high.uv.x * textureWidth;
            // The upper quarter of a texture 64 high, v from 0.75 to 1, becomes rows 0 to 16.
            const float v0 = (1 - high.uv.y) * textureHeight, v1 = (1 - low.uv.y) * textureHeight;
            const int sx = static_cast<int>(std::lround(u0)), sy = static_cast<int>(std::lround(v0));
            const SDL_Rect source{sx, sy, static_cast<int>(std::lround(u1)) - sx, static_cast<int>(std::lround(v1)) - sy};
            if (source.w <= 0 || source.h <= 0) continue;
            // A stretched copy holds just the source part at its final size, so it is drawn whole,
            // without a source rectangle.
            if (SDL_Texture* stretched = Stretched(texture, source, target)) {
                _list.Copy(stretched, std::nullopt, target, tint);
            } else {
                _list.Copy(texture, source, target, tint);
            }
        }
        return;
    }
    // Turned, mirrored and other shapes go as triangles. Their corners are not rounded to pixels,
    // and both y and v are flipped to run from the top.
    _vertices.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector2 p = world.Apply(mesh.vertices[i].position);
        _vertices[i].position = {p.x, static_cast<float>(_height) - p.y};
        _vertices[i].color = tint;
        _vertices[i].tex_coord = {mesh.vertices[i].uv.x, 1.0f - mesh.vertices[i].uv.y};
    }
    _list.Geometry(texture, _vertices, mesh.indices);
}

// Gives a copy of the source part already at its target size, or nullptr when the texture should
// be drawn directly.
SDL_Texture* CanvasRenderer::Stretched(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
    // The software renderer places a copy on whole pixels, cutting the fractions off. One that
    // reaches past the screen's edge it stretches whole and then copies, as the kept copy is; one
    // that only the clip cuts it stretches cut, differently, so that one is left to it.
    const SDL_Rect place{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                         static_cast<int>(target.h)};
    // At its own size there is nothing to stretch.
    if (place.w == source.w && place.h == source.h) return nullptr;
    const bool pastTheEdge = place.x < 0 || place.y < 0 || place.x + place.w > _width || place.y + place.h > _height;
    // Relies on ApplyClip having run for this graphic, so that _appliedClip is the clip the copy
    // will be drawn under.
    if (!pastTheEdge && _appliedClip) {
        const SDL_Rect& clip = *_appliedClip;
        if (place.x < clip.x || place.y < clip.y || place.x + place.w > clip.x + clip.w ||
            place.y + place.h > clip.y + clip.h)
            return nullptr;
    }
    // Only the size is passed, not the position, so a picture that merely moves asks for the same
    // copy.
    return _stretches.Get(texture, source, place.w, place.h);
}

// Records a clip only when it differs from the last one, which keeps repeated calls out of the
// list. Having a value is compared first, so the fields are read only when both clips exist.
void CanvasRenderer::ApplyClip(const std::optional<SDL_Rect>& clip) {
    const bool same = clip.has_value() == _appliedClip.has_value() &&
                      (!clip || (clip->x == _appliedClip->x && clip->y == _appliedClip->y && clip->w == _appliedClip->w &&
                                 clip->h == _appliedClip->h));
    if (same) return;
    _list.SetClip(clip);
    _appliedClip = clip;
}

// The upright box around all four corners. For a turned rectangle it is larger than the rectangle
// itself, so a turned mask clips to its box.
SDL_Rect CanvasRenderer::ScreenBounds(RectTransform& rectTransform, const Affine2D& world) const {
    const Rect r = rectTransform.GetRect();
    const Vector2 corners[4] = {world.Apply({r.x, r.y}), world.Apply({r.x, r.yMax()}), world.Apply({r.xMax(), r.yMax()}),
                                world.Apply({r.xMax(), r.y})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // Edges round outward so that partly covered pixels stay visible. The tolerance absorbs float
    // noise: a right edge at 100.0005 stays at 100 and does not grow to 101.
    const int left = static_cast<int>(std::floor(minX + 0.001f));
    const int right = static_cast<int>(std::ceil(maxX - 0.001f));
    const int top = static_cast<int>(std::floor(_height - maxY + 0.001f));
    const int bottom = static_cast<int>(std::ceil(_height - minY - 0.001f));
    // Never negative, so a rectangle that shrinks to nothing gives an empty clip, which Visit
    // checks for.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace engine
