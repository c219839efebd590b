/*
 * Holds a colour as four floats that nothing clamps, with packed-hex conversion and blending that
 * can run at compile time.
 */
#pragma once

#include <cstdint>

namespace engine {

// A colour with float channels from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB and an alpha of 0 to 255.
    static constexpr Color FromHex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives r = 1, g = 128/255
        // (about 0.502) and b = 0.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>(alpha) / 255.0f};
    }
    // Blends alpha like the other channels. A t outside 0 to 1 extrapolates, so channels can leave
    // their range.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
