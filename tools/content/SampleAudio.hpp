#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wobblo::content {

// The sample sounds, made here in code: short effects for the taps and tools, two music loops,
// and spoken voice-over in each language of the localization table (speech synthesis). Every
// sound is mono 44.1 kHz OGG Vorbis; the same run writes the same bytes.
class SampleAudio {
public:
    static constexpr int Rate = 44100;
    // The integrated loudness of each family of clips, in LUFS; no clip's true peak passes -1 dBTP.
    static constexpr double VoiceLufs = -16;
    static constexpr double EffectLufs = -18;
    static constexpr double MusicLufs = -25;

    struct Language {
        const char* Name;  // as in the localization table
        const char* Code;   // the language's code, the folder of its clips
        const char* Voice;  // the speech voice (espeak-ng's name for it)
    };
    static const std::vector<Language>& Languages();
    // The tags that have spoken words, in table order.
    static const std::vector<std::string>& VoiceTags();
    // The words of a tag in the language at `languageIndex`.
    static std::string Words(const std::string& tag, std::size_t languageIndex);

    // Samples of one effect or music loop by name ("OnClick", ..., "MenuMusic", "ColoringMusic").
    static std::vector<std::string> SoundNames();
    static std::vector<std::int16_t> MakeSound(const std::string& name);
    // The spoken words of a tag, in the language's voice; none when no speech synthesis speaks.
    static std::optional<std::vector<std::int16_t>> Speak(const std::string& tag, std::size_t languageIndex);

    // A spoken clip as OGG bytes, from the speech cache when it holds one; none when no speech
    // synthesis speaks.
    static std::optional<std::vector<std::uint8_t>> SpokenClip(const std::string& tag, std::size_t languageIndex);

    // The app's built-in clips: the effects, the music and the voice-over in the first language.
    static std::optional<std::string> WriteBuiltIn(const std::filesystem::path& folder);
    // The voice-over of every language under folder/CODE/TAG.ogg.
    static std::optional<std::string> WriteVoiceOver(const std::filesystem::path& folder);
    // For the localization table: each tag's file address in each of `languages` (the table's
    // names, in its order); the empty text for a language the voice-over does not speak.
    static nlohmann::ordered_json AudioBindings(const std::function<std::string(const std::string& relative)>& url,
                                                const std::string& audioFolder, const std::vector<std::string>& languages);
};

}  // namespace wobblo::content
