#include "engine/graphics/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Texture::Fill(Color color) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (std::size_t i = 0; i < _pixels.size(); ++i) _pixels[i] = rgba[i % 4];
    MarkChanged();
}

}  // namespace engine
