/*
 * Keeps one mixer state for the whole program and lets callers act on sounds by owner id. The
 * device is opened when a sound or music first needs it; that attempt is made once and its outcome
 * kept. Play notes the owner of the channel it got, and later calls for that channel do nothing
 * unless the id still matches. The music stream follows the same rule with a single owner. Clips
 * call Forget before their memory goes, because the mixer reads it on its own thread.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 512;

struct State {
    bool tried = false;
    bool open = false;
    // Indexed by channel, 0 for nobody. A sound that runs out by itself leaves its entry until the
    // channel is used again.
    std::vector<std::uint64_t> owners;
    std::uint64_t musicOwner = 0;
    // The music last started. StopMusic leaves it set, so Forget still recognises it.
    _Mix_Music* music = nullptr;
};

State& Mixer() {
    static State state;
    return state;
}

int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Channel -1 fails here, so a source without a channel can call without checking first.
bool Owns(int channel, std::uint64_t owner) {
    State& s = Mixer();
    return s.open && channel >= 0 && channel < static_cast<int>(s.owners.size()) && s.owners[channel] == owner;
}

void Allocate(int count) {
    State& s = Mixer();
    Mix_AllocateChannels(count);
    // Asking with -1 changes nothing and returns the real count, which may be lower than
    // requested.
    s.owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)), 0);
}

}  // namespace

bool AudioSystem::Open() {
    State& s = Mixer();
    if (s.tried) return s.open;
    // Set before the attempt, so a missing device is not tried again with each sound and the reset
    // handler is registered once.
    s.tried = true;
    Engine::OnEngineReset([] { HaltAll(); });
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // The format is fixed so that clips can be converted once, when they load; SDL converts to
    // whatever the hardware wants.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(AudioClip::MixRate, AUDIO_S16SYS, AudioClip::MixChannels, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("No audio device (") + (driver != nullptr ? driver : "default driver") +
                     "), running silently: " + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    s.open = true;
    Allocate(kFirstChannels);
    Log::Info(std::string("Audio on ") + SDL_GetCurrentAudioDriver());
    return true;
}

bool AudioSystem::IsSilent() { return Mixer().tried && !Mixer().open; }

int AudioSystem::Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t owner) {
    if (chunk == nullptr || !Open()) return -1;
    State& s = Mixer();
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With no channel free the count doubles, 16, 32, 64 and so on up to 512.
    while (channel < 0 && static_cast<int>(s.owners.size()) < kMostChannels) {
        Allocate(std::min(kMostChannels, static_cast<int>(s.owners.size()) * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning(std::string("No channel for a sound: ") + Mix_GetError());
        return -1;
    }
    // A channel keeps the volume of its previous sound, so it is set anew.
    Mix_Volume(channel, ToMixVolume(volume));
    s.owners[channel] = owner;
    return channel;
}

bool AudioSystem::IsPlaying(int channel, std::uint64_t owner) {
    // Mix_Playing counts a paused channel as playing, hence the second question.
    return Owns(channel, owner) && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

void AudioSystem::Stop(int channel, std::uint64_t owner) {
    if (!Owns(channel, owner)) return;
    Mix_HaltChannel(channel);
    Mixer().owners[channel] = 0;
}

void AudioSystem::Pause(int channel, std::uint64_t owner, bool paused) {
    if (!Owns(channel, owner)) return;
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void AudioSystem::SetVolume(int channel, std::uint64_t owner, float volume) {
    if (Owns(channel, owner)) Mix_Volume(channel, ToMixVolume(volume));
}

bool AudioSystem::PlayMusic(_Mix_Music* music, bool loop, float volume, std::uint64_t owner) {
    if (music == nullptr || !Open()) return false;
    Mix_VolumeMusic(ToMixVolume(volume));
    // Music counts plays, so 1 is once; Mix_PlayChannel counts repeats, so there 0 is once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::Warning(std::string("Music does not play: ") + Mix_GetError());
        return false;
    }
    Mixer().musicOwner = owner;
    Mixer().music = music;
    return true;
}

bool AudioSystem::IsMusicPlaying(std::uint64_t owner) {
    State& s = Mixer();
    return s.open && s.musicOwner == owner && owner != 0 && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioSystem::StopMusic(std::uint64_t owner) {
    State& s = Mixer();
    if (!s.open || s.musicOwner != owner) return;
    Mix_HaltMusic();
    s.musicOwner = 0;
}

void AudioSystem::PauseMusic(std::uint64_t owner, bool paused) {
    State& s = Mixer();
    if (!s.open || s.musicOwner != owner) return;
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

void AudioSystem::SetMusicVolume(std::uint64_t owner, float volume) {
    State& s = Mixer();
    if (s.open && s.musicOwner == owner) Mix_VolumeMusic(ToMixVolume(volume));
}

void AudioSystem::Forget(Mix_Chunk* chunk) {
    State& s = Mixer();
    if (!s.open) return;
    // Several sources may share a clip, so the search goes on after the first match.
    for (int channel = 0; channel < static_cast<int>(s.owners.size()); ++channel) {
        if (Mix_GetChunk(channel) == chunk) {
            Mix_HaltChannel(channel);
            s.owners[channel] = 0;
        }
    }
}

void AudioSystem::Forget(_Mix_Music* music) {
    State& s = Mixer();
    if (!s.open) return;
    if (s.music != music) return;
    Mix_HaltMusic();
    s.musicOwner = 0;
    s.music = nullptr;
}

// Silences everything but keeps the device and its channels, so the next sound can start without
// another Open attempt.
void AudioSystem::HaltAll() {
    State& s = Mixer();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(s.owners.begin(), s.owners.end(), 0);
    s.musicOwner = 0;
}

int AudioSystem::AllocatedChannels() { return static_cast<int>(Mixer().owners.size()); }

int AudioSystem::PlayingChannels() { return Mixer().open ? Mix_Playing(-1) : 0; }

}  // namespace engine
