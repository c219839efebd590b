/*
 * Fades an audio source's volume through a tween whose getter and setter share a Ref and test it
 * before touching the source.
 */
#include "engine/audio/AudioTween.hpp"

#include "engine/core/Ref.hpp"

namespace engine::tween {

Tween Volume(AudioSource& source, float volume, float duration) {
    Ref<AudioSource> ref(&source);
    return To([ref] { return ref ? ref->GetVolume() : 0.0f; },
              [ref](float value) {
                  if (ref) ref->SetVolume(value);
              },
              volume, duration)
        .SetTarget(source);
}

}  // namespace engine::tween
