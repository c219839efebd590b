#pragma once

#include <SDL.h>

namespace engine {

// A translucent rectangle blended into a 32-bit ARGB surface, pixel for pixel as the software
// renderer blends it, at a fraction of its cost: the renderer's blend fill spends as long on one
// full-screen fill as on the rest of a frame. `rect` is cut to the surface and to `clip` when
// there is one. False (and nothing drawn) for a surface of another format.
bool BlendFill(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Rect* clip, SDL_Color color);

}  // namespace engine
