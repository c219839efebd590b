#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wobblo::content {

// Who speaks a language, and how: the most natural voice the Debian archive has for it. English
// has Festival's HTS voice, trained on a real speaker; the archive has no Festival voice for
// German, French or Spanish, so those are libespeak-ng's, slowed down and pitched for children.
struct Voice {
    enum class Synthesizer { Festival, Espeak };
    Synthesizer By = Synthesizer::Espeak;
    std::string Name;   // Festival's voice, or espeak-ng's language and variant ("de+f5")
    double Speed = 1;   // Festival: the speaking rate, under 1 slower; espeak-ng: words per minute
    int Pitch = 50;     // espeak-ng only: 0 to 100
    int Range = 50;     // espeak-ng only: how far the pitch moves, 0 to 100
};

// The voice of a language by its code ("en", "de", ...); espeak-ng's own voice for any other code.
Voice VoiceFor(const std::string& languageCode);
// The voice that stands in when Festival cannot be started.
Voice EspeakVoiceFor(const std::string& languageCode);

struct Speech {
    std::vector<float> Samples;  // mono at `rate`, with a short breath of quiet at each end
    Voice SpokenBy;
};

// The words spoken in the language's voice, resampled to `rate`. This is the one place where a
// voice is chosen, for every clip the content tool speaks. When Festival is missing, espeak-ng
// speaks instead and a warning says so, once. None when no synthesizer speaks.
std::optional<Speech> Speak(const std::string& words, const std::string& languageCode, int rate);

}  // namespace wobblo::content
