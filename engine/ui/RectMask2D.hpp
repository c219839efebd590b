#pragma once

#include "engine/core/Component.hpp"

namespace engine {

// Clips the drawing and the hit tests of everything below it to its own rectangle.
class RectMask2D : public Component {};

}  // namespace engine
