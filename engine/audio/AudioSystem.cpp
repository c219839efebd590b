/*
 * Wraps SDL2_mixer behind static calls that share one State: whether the device opened, which
 * owner id holds each channel, and who has the music stream. Play, PlayMusic and LoadMusic go
 * through Ready, which opens the device on first need unless sound is held. Calls that act on one
 * owner's sound first compare its id and have no effect when it no longer matches. Callbacks
 * queued during a hold run inside the Open that ends it.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/MixerLibrary.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 512;

struct State {
    bool tried = false;
    bool open = false;
    // Set once the device is open; every call below reaches the mixer through it.
    const MixerLibrary* mix = nullptr;
    // Between Hold and the next Open: what the sources asked to play meanwhile, to start then.
    bool held = false;
    std::vector<std::function<void()>> waiting;
    // Indexed by channel; 0 means nobody. An id stays after its sound runs out, until the channel
    // is stopped or reused.
    std::vector<std::uint64_t> owners;
    std::uint64_t musicOwner = 0;
    // Outlives musicOwner: stopping clears the owner but keeps this pointer, so Forget can still
    // match the music when it is freed.
    _Mix_Music* music = nullptr;
};

// Never destroyed: clips held in static maps may go away after everything else at exit, and
// they still tell the mixer.
State& Mixer() {
    static State* state = new State;
    return *state;
}

// The mixer's functions; only called once the device is open.
const MixerLibrary& Lib() { return *Mixer().mix; }

// Scales to the mixer's whole steps of 0 to 128: 0.3 gives 38.4, so 38.
int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool Owns(int channel, std::uint64_t owner) {
    State& s = Mixer();
    return s.open && channel >= 0 && channel < static_cast<int>(s.owners.size()) && s.owners[channel] == owner;
}

void Allocate(int count) {
    State& s = Mixer();
    Lib().Mix_AllocateChannels(count);
    // A count of -1 changes nothing and returns how many channels exist, so owners has the size
    // the mixer really granted.
    s.owners.resize(static_cast<std::size_t>(Lib().Mix_AllocateChannels(-1)), 0);
}

// The device, opened on first use unless sound is held.
bool Ready() {
    State& s = Mixer();
    if (s.held) return false;
    return AudioSystem::Open();
}

}  // namespace

bool AudioSystem::Open() {
    State& s = Mixer();
    if (s.held) {
        // Cleared before the nested call, which would otherwise recurse without end, and before
        // the callbacks, whose Play would find sound still held.
        s.held = false;
        const bool open = Open();
        std::vector<std::function<void()>> waiting;
        waiting.swap(s.waiting);
        for (auto& start : waiting) start();
        return open;
    }
    if (s.tried) return s.open;
    // Set before the steps that can fail: a failed attempt is not repeated, and later calls return
    // false at once.
    s.tried = true;
    std::string missing;
    const MixerLibrary* mix = MixerLibrary::Get(missing);
    if (mix == nullptr) {
        Log::Warning("No audio mixer, running silently: " + missing);
        return false;
    }
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // The format is fixed so that clips can be converted once, when they load; SDL converts to
    // whatever the hardware wants.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix->Mix_OpenAudioDevice(AudioClip::MixRate, AUDIO_S16SYS, AudioClip::MixChannels, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("No audio device (") + (driver != nullptr ? driver : "default driver") +
                     "), running silently: " + SDL_GetError());
        return false;
    }
    mix->Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    s.mix = mix;
    s.open = true;
    Allocate(kFirstChannels);
    Log::Info(std::string("Audio on ") + SDL_GetCurrentAudioDriver());
    return true;
}

bool AudioSystem::IsSilent() { return Mixer().tried && !Mixer().open; }

void AudioSystem::Hold() { Mixer().held = true; }

bool AudioSystem::IsHeld() { return Mixer().held; }

void AudioSystem::WhenOpen(std::function<void()> start) {
    if (!Mixer().held) {
        start();
        return;
    }
    Mixer().waiting.push_back(std::move(start));
}

int AudioSystem::Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t owner) {
    if (chunk == nullptr || !Ready()) return -1;
    State& s = Mixer();
    int channel = Lib().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With no channel free the mixer returns -1, and the count doubles from 16 up to 512 until the
    // chunk starts.
    while (channel < 0 && static_cast<int>(s.owners.size()) < kMostChannels) {
        Allocate(std::min(kMostChannels, static_cast<int>(s.owners.size()) * 2));
        channel = Lib().Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning(std::string("No channel for a sound: ") + Mix_GetError());
        return -1;
    }
    Lib().Mix_Volume(channel, ToMixVolume(volume));
    // Replaces the id of whoever used the channel before, whose later calls then fail in Owns.
    s.owners[channel] = owner;
    return channel;
}

bool AudioSystem::IsPlaying(int channel, std::uint64_t owner) {
    // Mix_Playing also counts a paused channel, hence the second test.
    return Owns(channel, owner) && Lib().Mix_Playing(channel) != 0 && Lib().Mix_Paused(channel) == 0;
}

void AudioSystem::Stop(int channel, std::uint64_t owner) {
    if (!Owns(channel, owner)) return;
    Lib().Mix_HaltChannel(channel);
    Mixer().owners[channel] = 0;
}

void AudioSystem::Pause(int channel, std::uint64_t owner, bool paused) {
    if (!Owns(channel, owner)) return;
    if (paused) {
        Lib().Mix_Pause(channel);
    } else {
        Lib().Mix_Resume(channel);
    }
}

void AudioSystem::SetVolume(int channel, std::uint64_t owner, float volume) {
    if (Owns(channel, owner)) Lib().Mix_Volume(channel, ToMixVolume(volume));
}

bool AudioSystem::PlayMusic(_Mix_Music* music, bool loop, float volume, std::uint64_t owner) {
    if (music == nullptr || !Ready()) return false;
    Lib().Mix_VolumeMusic(ToMixVolume(volume));
    // Mix_PlayMusic counts passes, so 1 plays once; Mix_PlayChannel counts repeats, so it gets 0
    // for the same.
    if (Lib().Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::Warning(std::string("Music does not play: ") + Mix_GetError());
        return false;
    }
    Mixer().musicOwner = owner;
    Mixer().music = music;
    return true;
}

bool AudioSystem::IsMusicPlaying(std::uint64_t owner) {
    State& s = Mixer();
    // musicOwner is 0 when nobody has the stream, so an id of 0 must not match.
    return s.open && s.musicOwner == owner && owner != 0 && Lib().Mix_PlayingMusic() != 0 && Lib().Mix_PausedMusic() == 0;
}

void AudioSystem::StopMusic(std::uint64_t owner) {
    State& s = Mixer();
    if (!s.open || s.musicOwner != owner) return;
    Lib().Mix_HaltMusic();
    s.musicOwner = 0;
}

void AudioSystem::PauseMusic(std::uint64_t owner, bool paused) {
    State& s = Mixer();
    if (!s.open || s.musicOwner != owner) return;
    if (paused) {
        Lib().Mix_PauseMusic();
    } else {
        Lib().Mix_ResumeMusic();
    }
}

void AudioSystem::SetMusicVolume(std::uint64_t owner, float volume) {
    State& s = Mixer();
    if (s.open && s.musicOwner == owner) Lib().Mix_VolumeMusic(ToMixVolume(volume));
}

void AudioSystem::Forget(Mix_Chunk* chunk) {
    State& s = Mixer();
    if (!s.open) return;
    for (int channel = 0; channel < static_cast<int>(s.owners.size()); ++channel) {
        // The mixer remembers the last chunk of a channel even after it ends, and one chunk may be
        // on several channels, so the loop checks them all.
        if (Lib().Mix_GetChunk(channel) == chunk) {
            Lib().Mix_HaltChannel(channel);
            s.owners[channel] = 0;
        }
    }
}

void AudioSystem::Forget(_Mix_Music* music) {
    State& s = Mixer();
    if (!s.open) return;
    if (s.music != music) return;
    Lib().Mix_HaltMusic();
    s.musicOwner = 0;
    s.music = nullptr;
}

void AudioSystem::HaltAll() {
    State& s = Mixer();
    if (!s.open) return;
    Lib().Mix_HaltChannel(-1);
    Lib().Mix_HaltMusic();
    std::fill(s.owners.begin(), s.owners.end(), 0);
    s.musicOwner = 0;
}

_Mix_Music* AudioSystem::LoadMusic(SDL_RWops* source) {
    if (!Ready()) {
        SDL_RWclose(source);
        return nullptr;
    }
    // The 1 makes the mixer close source, also when loading fails.
    return Lib().Mix_LoadMUS_RW(source, 1);
}

void AudioSystem::FreeMusic(_Mix_Music* music) {
    if (music == nullptr) return;
    // Drops s.music before the memory goes; a later music at the same address would otherwise
    // match it.
    Forget(music);
    Lib().Mix_FreeMusic(music);
}

int AudioSystem::AllocatedChannels() { return static_cast<int>(Mixer().owners.size()); }

// -1 asks for the number of channels playing, paused ones included.
int AudioSystem::PlayingChannels() { return Mixer().open ? Lib().Mix_Playing(-1) : 0; }

}  // namespace engine
