#include "engine/render/SoftwareFill.hpp"

#include <cstdint>

namespace engine {
namespace {

// x / 255, rounded down as the renderer rounds, for x up to 255 * 255: in 16 bits, so that the
// compiler can blend many bytes at once.
inline std::uint16_t Div255(std::uint16_t x) { return static_cast<std::uint16_t>((x + 1 + (x >> 8)) >> 8); }

}  // namespace

bool BlendFill(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Rect* clip, SDL_Color color) {
    if (surface.format == nullptr || surface.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect area{};
    if (SDL_IntersectRect(&rect, &bounds, &area) == SDL_FALSE) return true;
    if (clip != nullptr && SDL_IntersectRect(&area, clip, &area) == SDL_FALSE) return true;
    // The colour goes in already weighted by its alpha; what is there keeps the rest. Every
    // channel is blended alike, so a row is a run of bytes: blue, green, red, alpha, in memory.
    const std::uint16_t a = color.a, keep = static_cast<std::uint16_t>(255 - color.a);
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(color.b * a))),
                                   static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(color.g * a))),
                                   static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(color.r * a))),
                                   static_cast<std::uint8_t>(a)};
    constexpr int kRun = 32;
    std::uint8_t add[kRun];
    for (int i = 0; i < kRun; ++i) add[i] = pixel[i % 4];
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    auto* rows = static_cast<std::uint8_t*>(surface.pixels);
    const std::size_t bytes = static_cast<std::size_t>(area.w) * 4;
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * surface.pitch + static_cast<std::ptrdiff_t>(area.x) * 4;
        std::size_t i = 0;
        for (; i + kRun <= bytes; i += kRun)
            for (int k = 0; k < kRun; ++k)
                row[i + k] = static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(keep * row[i + k])) + add[k]);
        for (; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(Div255(static_cast<std::uint16_t>(keep * row[i])) + add[i % 4]);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return true;
}

}  // namespace engine
