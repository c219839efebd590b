#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

// A picture in memory: RGBA pixels, 8 bits a channel, rows from the top.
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
    void Fill(Color color);

    // Drawing code uploads a texture again when its version changed; call after editing pixels.
    void MarkChanged() { ++_version; }
    unsigned long long GetVersion() const { return _version; }

private:
    int _width;
    int _height;
    std::string _name;
    std::vector<std::uint8_t> _pixels;
    unsigned long long _version = 1;
};

}  // namespace engine
