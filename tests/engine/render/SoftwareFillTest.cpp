/*
 * Compares BlendFill with SDL's software renderer, pixel for pixel. Both start from identical
 * noise and receive the same translucent fills, so a difference of one rounding step in one
 * channel is enough to fail. A second test checks that a surface in another pixel format is
 * refused and left as it was.
 */
#include "engine/render/SoftwareFill.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace {

struct Surfaces {
    Surfaces() {
        ours = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        theirs = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(theirs);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // A fixed seed gives the same pixels in each run, so a failure can be repeated.
        std::mt19937 random(7);
        for (int i = 0; i < 300 * 200; ++i) Pixels(ours)[i] = Pixels(theirs)[i] = static_cast<std::uint32_t>(random());
    }
    ~Surfaces() {
        // The renderer draws into theirs, so it goes before that surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
    static std::uint32_t* Pixels(SDL_Surface* surface) { return static_cast<std::uint32_t*>(surface->pixels); }
    int Differences() const {
        int count = 0;
        for (int i = 0; i < 300 * 200; ++i) count += Pixels(ours)[i] != Pixels(theirs)[i];
        return count;
    }
    SDL_Surface* ours;
    SDL_Surface* theirs;
    SDL_Renderer* renderer;
};

TEST(SoftwareFillTest, BlendsEveryPixelAsTheSoftwareRendererDoes) {
    Surfaces surfaces;
    std::mt19937 random(11);
    for (int i = 0; i < 60; ++i) {
        // The remainder keeps alpha between 0 and 254, so fully opaque fills are not part of this
        // comparison.
        const SDL_Color color{static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                              static_cast<Uint8>(random() % 255)};
        // Some reach past the edges, some are thinner than a pixel.
        const SDL_FRect target{static_cast<float>(random() % 340) - 40.5f, static_cast<float>(random() % 240) - 20.25f,
                               static_cast<float>(random() % 220) + 0.6f, static_cast<float>(random() % 160) + 0.3f};
        const bool clipped = i % 3 == 0;
        // Drawn from the generator even when unused, so the later fills do not depend on which
        // ones are clipped.
        const SDL_Rect clip{static_cast<int>(random() % 200), static_cast<int>(random() % 120), 90, 70};
        SDL_RenderSetClipRect(surfaces.renderer, clipped ? &clip : nullptr);
        SDL_SetRenderDrawColor(surfaces.renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(surfaces.renderer, &target);
        // SDL may queue drawing commands, so without the flush the pixels could be compared before
        // the fill has reached them.
        SDL_RenderFlush(surfaces.renderer);
        // BlendFill takes whole pixels. The casts cut towards zero, so -40.5 becomes -40, and a
        // width of 0.6 is raised from 0 to 1.
        const SDL_Rect place{static_cast<int>(target.x), static_cast<int>(target.y), std::max(static_cast<int>(target.w), 1),
                             std::max(static_cast<int>(target.h), 1)};
        ASSERT_TRUE(engine::BlendFill(*surfaces.ours, place, clipped ? &clip : nullptr, color));
        // The surfaces are not reset between fills, so each fill blends over the earlier ones.
        // Stopping at the first mismatch makes the message name the fill that caused it.
        ASSERT_EQ(surfaces.Differences(), 0) << "fill " << i << " alpha " << int(color.a);
    }
}

TEST(SoftwareFillTest, RefusesASurfaceOfAnotherFormat) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // A known byte pattern shows whether a refused call has written to the surface anyway.
    std::memset(surface->pixels, 0x55, static_cast<std::size_t>(surface->pitch) * 4);
    EXPECT_FALSE(engine::BlendFill(*surface, {0, 0, 4, 4}, nullptr, {255, 0, 0, 128}));
    EXPECT_EQ(static_cast<std::uint8_t*>(surface->pixels)[0], 0x55);
    SDL_FreeSurface(surface);
}

}  // namespace
