#pragma once

#include <memory>

#include "engine/graphics/Texture.hpp"
#include "kit/AdvancedPageConfig.hpp"

namespace kitfixtures {

// A 32 by 16 page split by a vertical black line at x 15..16: area A on the left (red in the region
// image), area B on the right (blue). The outline has the same line, opaque black on transparent.
inline std::shared_ptr<engine::Texture> SplitRegion() {
    auto t = std::make_shared<engine::Texture>(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            t->SetPixel(x, y, x == 15 || x == 16 ? engine::Color::Black()
                                                 : (x < 15 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1)));
    return t;
}

inline std::shared_ptr<engine::Texture> SplitOutline() {
    auto t = std::make_shared<engine::Texture>(32, 16);
    for (int y = 0; y < 16; ++y) {
        t->SetPixel(15, y, engine::Color::Black());
        t->SetPixel(16, y, engine::Color::Black());
    }
    return t;
}

class MemoryPage : public kit::AdvancedPageConfig {
public:
    std::shared_ptr<engine::Texture> outline;
    std::shared_ptr<engine::Texture> region;
    engine::Vector2 GetSize() override {
        auto t = outline ? outline : (region ? region : StartImageTexture());
        return t ? engine::Vector2(t->GetWidth(), t->GetHeight()) : engine::Vector2(1, 1);
    }
    std::shared_ptr<engine::Texture> OutlineTexture() override { return outline; }
    std::shared_ptr<engine::Texture> RegionTexture() override { return region; }
};

inline bool Is(const engine::Texture& t, int x, int y, int r, int g, int b, int tolerance = 2) {
    const std::uint8_t* p = t.PixelAt(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

}  // namespace kitfixtures
