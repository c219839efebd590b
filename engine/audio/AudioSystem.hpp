#pragma once

#include <cstdint>
#include <functional>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace engine {

// The one mixer of the program. The device opens on first use with SDL's driver of choice (the
// dummy driver in headless runs and tests unless SDL_AUDIODRIVER says otherwise); when no device
// opens, the program goes on silently and says so once. Channels are added when every one is busy,
// so a sound is never dropped for want of one. Long sounds go to the mixer's single music stream.
// Each playing sound belongs to the caller that started it (an id), so a caller never stops,
// pauses or asks about a sound that has since taken its channel for someone else. Main thread.
class AudioSystem {
public:
    // Opens the device (once; later calls say how that went) and ends a Hold.
    static bool Open();
    // Open was tried and failed.
    static bool IsSilent();

    // Until the next Open, nothing reaches the mixer: sounds played meanwhile wait for it. The
    // program holds sound until its first frame is up, so that loading the mixer's libraries and
    // opening the device do not keep that frame from the screen.
    static void Hold();
    static bool IsHeld();
    // Runs `start` when the next Open ends the Hold (a source that was asked to play meanwhile).
    static void WhenOpen(std::function<void()> start);

    // The channel now playing `chunk` for `owner`, or -1 when silent.
    static int Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t owner);
    static bool IsPlaying(int channel, std::uint64_t owner);
    static void Stop(int channel, std::uint64_t owner);
    static void Pause(int channel, std::uint64_t owner, bool paused);
    static void SetVolume(int channel, std::uint64_t owner, float volume);

    // The music stream; the newest caller takes it over.
    static bool PlayMusic(_Mix_Music* music, bool loop, float volume, std::uint64_t owner);
    static bool IsMusicPlaying(std::uint64_t owner);
    static void StopMusic(std::uint64_t owner);
    static void PauseMusic(std::uint64_t owner, bool paused);
    static void SetMusicVolume(std::uint64_t owner, float volume);

    // Music read from `source`, which the mixer then owns (closed here when the mixer is silent);
    // nullptr when silent or unreadable.
    static _Mix_Music* LoadMusic(SDL_RWops* source);
    // Stops the music if it plays, then frees it; only for music from LoadMusic.
    static void FreeMusic(_Mix_Music* music);

    // A clip going away: whatever plays it stops first.
    static void Forget(Mix_Chunk* chunk);
    static void Forget(_Mix_Music* music);
    // Everything stops (sources call it when their engine goes, so a new engine starts clean).
    static void HaltAll();

    static int AllocatedChannels();
    static int PlayingChannels();
};

}  // namespace engine
