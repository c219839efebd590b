#include "engine/audio/MixerLibrary.hpp"

#include <dlfcn.h>

#include <type_traits>

namespace engine {
namespace {

#define WOBBLO_TEXT(x) #x
#define WOBBLO_SONAME(major) "libSDL2_mixer-" WOBBLO_TEXT(major) ".0.so.0"

struct Loaded {
    std::optional<MixerLibrary> library;
    std::string error;
};

}  // namespace

const char* const MixerLibrary::Soname = WOBBLO_SONAME(SDL_MIXER_MAJOR_VERSION);

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    // Never destroyed: clips held in static maps may still free their music while statics go away.
    static const Loaded* loaded = [] {
        auto* result = new Loaded;
        result->library = Open(Soname, result->error);
        return result;
    }();
    if (!loaded->library) {
        error = loaded->error;
        return nullptr;
    }
    return &*loaded->library;
}

std::optional<MixerLibrary> MixerLibrary::Open(const char* soname, std::string& error) {
    // The library's own dependencies (SDL2 above all) are already loaded with the program; its
    // symbols stay local, so nothing else binds to it by accident.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        error = std::string("cannot open ") + soname + (why != nullptr ? std::string(": ") + why : "");
        return std::nullopt;
    }
    MixerLibrary library{};
    std::string missing;
    auto find = [&](auto& function, const char* name) {
        void* address = ::dlsym(handle, name);
        if (address == nullptr && missing.empty()) missing = name;
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    };
    MixerLibrary& m = library;
    find(m.Mix_OpenAudioDevice, "Mix_OpenAudioDevice");
    find(m.Mix_Init, "Mix_Init");
    find(m.Mix_AllocateChannels, "Mix_AllocateChannels");
    find(m.Mix_PlayChannel, "Mix_PlayChannel");
    find(m.Mix_Volume, "Mix_Volume");
    find(m.Mix_Playing, "Mix_Playing");
    find(m.Mix_Paused, "Mix_Paused");
    find(m.Mix_HaltChannel, "Mix_HaltChannel");
    find(m.Mix_Pause, "Mix_Pause");
    find(m.Mix_Resume, "Mix_Resume");
    find(m.Mix_GetChunk, "Mix_GetChunk");
    find(m.Mix_LoadMUS_RW, "Mix_LoadMUS_RW");
    find(m.Mix_FreeMusic, "Mix_FreeMusic");
    find(m.Mix_PlayMusic, "Mix_PlayMusic");
    find(m.Mix_VolumeMusic, "Mix_VolumeMusic");
    find(m.Mix_PlayingMusic, "Mix_PlayingMusic");
    find(m.Mix_PausedMusic, "Mix_PausedMusic");
    find(m.Mix_HaltMusic, "Mix_HaltMusic");
    find(m.Mix_PauseMusic, "Mix_PauseMusic");
    find(m.Mix_ResumeMusic, "Mix_ResumeMusic");
    if (!missing.empty()) {
        error = std::string(soname) + " has no " + missing;
        ::dlclose(handle);
        return std::nullopt;
    }
    // The handle stays open for the rest of the process, as a linked library would.
    return library;
}

}  // namespace engine
