#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/tween/Tween.hpp"

namespace engine::tween {

// The source's volume to `volume` over the duration (fades); the tween dies with the source.
Tween Volume(AudioSource& source, float volume, float duration);

}  // namespace engine::tween
