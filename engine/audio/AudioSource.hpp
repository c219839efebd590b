#pragma once

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

// Plays one clip at a time on its scene object: short clips on a mixer channel of their own, a
// streamed clip on the music stream. With no audio device it keeps the same state as if it were
// sounding (playing until the clip's length has passed on the real clock, or for good when
// looping), so that the program behaves alike with and without sound.
class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return _clip; }
    // 0 to 1; applies to a sound already playing.
    void SetVolume(float volume);
    float GetVolume() const { return _volume; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetLoop() const { return _loop; }
    // Starts the clip whenever the source becomes enabled.
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool GetPlayOnAwake() const { return _playOnAwake; }

    // From the start, also when already playing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Sounding now: started, not paused, not stopped and not run out.
    bool IsPlaying() const;
    // Seconds of the clip, 0 without one.
    float ClipLength() const { return _clip ? _clip->Length() : 0.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;

    int _channel = -1;
    bool _onMusic = false;
    bool _paused = false;
    // What a silent run remembers instead of a channel.
    bool _silentPlaying = false;
    // Asked to play while sound was held: it starts for real when sound opens, if still playing.
    bool _startsWhenOpen = false;
    double _silentStart = 0;
    double _silentPausedAt = 0;
};

}  // namespace engine
