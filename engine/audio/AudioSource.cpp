/*
 * Plays one clip through the mixer for a component, with the instance id as the owner of what it
 * starts. Play picks the music stream, a channel or, when neither starts, a silent run timed on
 * the clock; the other methods follow whichever of the three is set. Stop resets them all, so Play
 * and SetClip go through it first. A Play made while sound is held is queued and repeated once the
 * hold ends.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"

namespace engine {
namespace {

double Now() { return Engine::HasCurrent() ? Engine::Current().RealtimeSinceStartup() : 0.0; }

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // As with any player: a new clip takes the place of the one sounding.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (_onMusic) {
        AudioSystem::SetMusicVolume(GetInstanceId(), _volume);
    } else {
        // Without a channel this passes -1, which the system ignores; _volume still reaches the
        // next Play.
        AudioSystem::SetVolume(_channel, GetInstanceId(), _volume);
    }
}

void AudioSource::Play() {
    static const bool watching = [] {
        Engine::OnEngineReset([] { AudioSystem::HaltAll(); });
        return true;
    }();
    (void)watching;
    Stop();
    if (!_clip) return;
    if (_clip->IsStreamed()) {
        _onMusic = AudioSystem::PlayMusic(_clip->Music(), _loop, _volume, GetInstanceId());
    } else {
        _channel = AudioSystem::Play(_clip->Chunk(), _loop, _volume, GetInstanceId());
    }
    if (!_onMusic && _channel < 0) {
        _silentPlaying = true;
        _silentStart = Now();
        if (AudioSystem::IsHeld()) {
            _startsWhenOpen = true;
            AudioSystem::WhenOpen([source = Ref<AudioSource>(this)] {
                // Several Plays during one hold queue several callbacks; the first to start goes
                // through Stop, which clears _startsWhenOpen, so the rest return here.
                if (!source || !source->_startsWhenOpen) return;
                // Paused meanwhile: it starts and pauses again, so that UnPause still goes on.
                const bool paused = source->_paused;
                // IsPlaying answers false for a paused source, so the flag is lifted just for the
                // question.
                source->_paused = false;
                const bool sounding = source->IsPlaying();
                source->_paused = paused;
                if (!sounding) return;
                source->Play();
                if (paused) source->Pause();
            });
        }
    }
}

void AudioSource::Stop() {
    if (_onMusic) AudioSystem::StopMusic(GetInstanceId());
    if (_channel >= 0) AudioSystem::Stop(_channel, GetInstanceId());
    _onMusic = false;
    _channel = -1;
    _paused = false;
    _silentPlaying = false;
    _startsWhenOpen = false;
}

void AudioSource::Pause() {
    if (_paused || !IsPlaying()) return;
    _paused = true;
    if (_onMusic) AudioSystem::PauseMusic(GetInstanceId(), true);
    if (_channel >= 0) AudioSystem::Pause(_channel, GetInstanceId(), true);
    _silentPausedAt = Now();
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (_onMusic) AudioSystem::PauseMusic(GetInstanceId(), false);
    if (_channel >= 0) AudioSystem::Pause(_channel, GetInstanceId(), false);
    // Shifts the start by the time spent paused: started at 10, paused at 12 and resumed at 20
    // gives 18, so 2 seconds count as played.
    _silentStart += Now() - _silentPausedAt;
}

bool AudioSource::IsPlaying() const {
    if (_paused) return false;
    if (_onMusic) return AudioSystem::IsMusicPlaying(GetInstanceId());
    if (_channel >= 0) return AudioSystem::IsPlaying(_channel, GetInstanceId());
    return _silentPlaying && _clip && (_loop || Now() - _silentStart < _clip->Length());
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
