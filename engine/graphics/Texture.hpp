#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

// A rectangle of whole pixels. In a texture it counts rows from the top, like Pixels().
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const RectInt&) const = default;
    // The smallest rectangle holding both; an empty one adds nothing.
    static RectInt Union(RectInt a, RectInt b);
    static RectInt Intersect(RectInt a, RectInt b);
};

// A picture in memory: RGBA pixels, 8 bits a channel, not premultiplied, rows from the top.
class Texture {
public:
    Texture(int width, int height, std::string name = {})
        : _width(width), _height(height), _name(std::move(name)),
          _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    std::vector<std::uint8_t>& Pixels() { return _pixels; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint8_t* PixelAt(int x, int y) { return _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4; }
    const std::uint8_t* PixelAt(int x, int y) const {
        return _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    // Drawing code uploads a texture again when its version changed; call after editing pixels.
    void MarkChanged();
    // Only this part changed: a painting canvas touches a little of a large picture per stroke, so
    // the upload can stay that small. Changes add up until the uploader calls ClearDirty().
    void MarkChanged(RectInt changed);
    unsigned long long GetVersion() const { return _version; }
    // What changed since the version `ClearDirty` saw last; nothing when the whole picture counts.
    std::optional<RectInt> DirtyRectSince(unsigned long long version) const;
    void ClearDirty();

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<std::uint8_t> _pixels;
    unsigned long long _version = 1;
    unsigned long long _dirtyBase = 1;
    RectInt _dirty;
};

}  // namespace engine
