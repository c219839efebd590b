#pragma once

#include <optional>
#include <string>

#include <SDL_mixer.h>

namespace engine {

// SDL2_mixer, opened when sound opens rather than linked: it brings a dozen libraries no other part
// needs (fluidsynth, jack, modplug, ...), and mapping and binding them before main held back every
// launch, and so the first frame, by several milliseconds.
struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice;
    decltype(&::Mix_Init) Mix_Init;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel;
    decltype(&::Mix_Volume) Mix_Volume;
    decltype(&::Mix_Playing) Mix_Playing;
    decltype(&::Mix_Paused) Mix_Paused;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel;
    decltype(&::Mix_Pause) Mix_Pause;
    decltype(&::Mix_Resume) Mix_Resume;
    decltype(&::Mix_GetChunk) Mix_GetChunk;
    decltype(&::Mix_LoadMUS_RW) Mix_LoadMUS_RW;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic;
    decltype(&::Mix_VolumeMusic) Mix_VolumeMusic;
    decltype(&::Mix_PlayingMusic) Mix_PlayingMusic;
    decltype(&::Mix_PausedMusic) Mix_PausedMusic;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic;
    decltype(&::Mix_PauseMusic) Mix_PauseMusic;
    decltype(&::Mix_ResumeMusic) Mix_ResumeMusic;

    // The soname of the version the header describes, as Debian's package installs it.
    static const char* const Soname;

    // The library, opened on first use and kept; nullptr with the reason in `error` when it cannot
    // be opened. Main thread.
    static const MixerLibrary* Get(std::string& error);
    // Opens `soname` (kept open for the rest of the process) and finds every function in it;
    // nothing, with the reason in `error`, when the library or one of its functions is missing.
    static std::optional<MixerLibrary> Open(const char* soname, std::string& error);
};

}  // namespace engine
