#include "tools/content/SampleAudio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <system_error>

#include "engine/encoding/OggVorbis.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/Loudness.hpp"
#include "tools/content/Speech.hpp"

namespace wobblo::content {

namespace fs = std::filesystem;

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kRate = SampleAudio::Rate;
// Every family of clips has one loudness. The voice is the loudest, as a child must hear the praise
// over whatever plays; effects a little under it, and the music a bed well beneath both. The
// ceiling leaves room for the encoder, whose output peaks a little above its input.
constexpr double kVoiceLufs = SampleAudio::VoiceLufs;
constexpr double kEffectLufs = SampleAudio::EffectLufs;
constexpr double kMusicLufs = SampleAudio::MusicLufs;
constexpr double kCeilingDbtp = -1.5;

using Samples = std::vector<float>;

// A fixed generator, so that noise comes out the same on every run.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A tone whose pitch slides from `from` to `to` Hz, with a quick attack and an exponential decay.
void AddTone(Samples& out, double start, double length, double from, double to, float level, double decay,
             bool harmonics = true) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(length);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = from + (to - from) * (t / length);
        phase += kTau * hz / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.01);
        const double envelope = attack * release * std::exp(-t * decay);
        double value = std::sin(phase);
        if (harmonics) value += 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        const std::size_t at = (first + i) % out.size();
        out[at] += static_cast<float>(level * envelope * value);
    }
}

// Noise through a one-pole low-pass filter, shaped by `envelope(t)`.
void AddHush(Samples& out, double start, double length, float level, double smoothing,
             const std::function<double(double)>& envelope) {
    Noise noise;
    float low = 0;
    const std::size_t first = Frames(start);
    for (std::size_t i = 0; i < Frames(length); ++i) {
        low += static_cast<float>(smoothing) * (noise.Next() - low);
        const double t = static_cast<double>(i) / kRate;
        out[(first + i) % out.size()] += static_cast<float>(level * envelope(t)) * low;
    }
}

std::vector<std::int16_t> ToPcm(Samples in, double lufs) {
    in = Normalised(std::move(in), kRate, lufs, kCeilingDbtp);
    std::vector<std::int16_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767));
    return out;
}

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Note {
    double beat;
    double beats;
    int midi;
    float level;
};

// A loop of `beats` beats; notes running past the end go on at the start, so the loop has no seam.
Samples Music(double bpm, double beats, const std::vector<Note>& notes, double decay, const std::vector<Note>& pads) {
    const double beat = 60.0 / bpm;
    Samples out(Frames(beats * beat), 0.0f);
    for (const Note& n : notes) AddTone(out, n.beat * beat, n.beats * beat, MidiHz(n.midi), MidiHz(n.midi), n.level, decay);
    for (const Note& n : pads) {
        // Pads swell in and out slowly, a bed under the melody.
        const double length = n.beats * beat;
        const std::size_t first = Frames(n.beat * beat);
        double phase = 0;
        for (std::size_t i = 0; i < Frames(length); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTau * MidiHz(n.midi) / kRate;
            const double envelope = std::sin(std::numbers::pi * t / length);
            out[(first + i) % out.size()] += static_cast<float>(n.level * envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
        }
    }
    return out;
}

Samples MenuMusic() {
    // C, A minor, F, G: a bouncy four bars with a walking bass.
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<int> bass = {36, 33, 29, 31};
    const std::vector<int> melody = {72, 76, 79, 76, 74, 72, 76, 72, 69, 72, 77, 76, 74, 71, 74, 79};
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            notes.push_back({bar * 4.0 + beat, 0.9, bass[bar] + (beat % 2 == 0 ? 12 : 19), 0.5f});
            for (int note : chords[bar])
                if (beat % 2 == 1) notes.push_back({bar * 4.0 + beat, 0.5, note, 0.18f});
            notes.push_back({bar * 4.0 + beat, 0.45, melody[bar * 4 + beat], 0.4f});
            if (beat == 3) notes.push_back({bar * 4.0 + beat + 0.5, 0.45, melody[bar * 4 + beat] + 2, 0.3f});
        }
    }
    return Music(112, 16, notes, 5.0, {});
}

Samples ColoringMusic() {
    // F, D minor, B flat, C: slow and soft, a bell now and then over a warm pad.
    const std::vector<std::vector<int>> chords = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
    const std::vector<int> bells = {72, 69, 74, 72, 70, 74, 72, 67};
    std::vector<Note> notes, pads;
    for (int bar = 0; bar < 4; ++bar) {
        for (int note : chords[bar]) pads.push_back({bar * 4.0, 4.4, note, 0.12f});
        notes.push_back({bar * 4.0, 1.8, bells[bar * 2], 0.3f});
        notes.push_back({bar * 4.0 + 2, 1.8, bells[bar * 2 + 1], 0.22f});
    }
    return Music(76, 16, notes, 2.0, pads);
}

// A loop whose end runs into its start: the last 50 ms are blended into the first and dropped.
Samples Seamless(Samples out) {
    const std::size_t fade = Frames(0.05);
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / fade;
        out[i] = out[i] * w + out[out.size() - fade + i] * (1 - w);
    }
    out.resize(out.size() - fade);
    return out;
}

Samples Effect(const std::string& name) {
    if (name == "OnClick") {
        Samples out(Frames(0.09), 0);
        AddTone(out, 0, 0.09, 900, 650, 1, 45);
        return out;
    }
    if (name == "OnArrow") {
        Samples out(Frames(0.22), 0);
        AddTone(out, 0, 0.1, 660, 700, 1, 25);
        AddTone(out, 0.09, 0.13, 990, 1040, 1, 25);
        return out;
    }
    if (name == "OnColorFill") {
        // A bubble: a quick rising blob with a drop of water on top.
        Samples out(Frames(0.3), 0);
        AddTone(out, 0, 0.3, 280, 950, 1, 9, false);
        AddTone(out, 0.05, 0.2, 1400, 1900, 0.25f, 18, false);
        return out;
    }
    if (name == "OnErase") {
        Samples out(Frames(0.85), 0);
        AddHush(out, 0, 0.85, 1, 0.08, [](double t) { return 0.7 + 0.3 * std::sin(kTau * 3.75 * t); });
        return Seamless(std::move(out));
    }
    if (name == "OnDraw") {
        // A soft scribble that loops while the finger moves.
        Samples out(Frames(1.0), 0);
        AddHush(out, 0, 1.0, 1, 0.04, [](double t) { return 0.55 + 0.45 * std::pow(std::sin(std::numbers::pi * 4 * t), 2); });
        return Seamless(std::move(out));
    }
    if (name == "achievement") {
        Samples out(Frames(1.3), 0);
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) AddTone(out, i * 0.12, 1.3 - i * 0.12, MidiHz(notes[i]), MidiHz(notes[i]), 0.6f, 3.5);
        return out;
    }
    return {};
}

const std::map<std::string, std::vector<const char*>>& Phrases() {
    static const std::map<std::string, std::vector<const char*>> phrases = {
        {"callthegrownupstohelp",
         {"Please call a grown-up to help!", "Bitte hol einen Erwachsenen zu Hilfe!", "Appelle un adulte pour t'aider !",
          "¡Llama a un adulto para que te ayude!"}},
        {"OnSuccess", {"Well done!", "Gut gemacht!", "Bravo !", "¡Muy bien!"}},
        {"awesome", {"Awesome!", "Klasse!", "Génial !", "¡Increíble!"}},
        {"goodjob", {"Good job!", "Super gemacht!", "Beau travail !", "¡Buen trabajo!"}},
        {"congratulations", {"Congratulations!", "Herzlichen Glückwunsch!", "Félicitations !", "¡Felicidades!"}},
        {"fantastic", {"Fantastic!", "Fantastisch!", "Fantastique !", "¡Fantástico!"}},
        {"excellent", {"Excellent!", "Ausgezeichnet!", "Excellent !", "¡Excelente!"}},
        {"brilliant", {"Brilliant!", "Spitze!", "Brillant !", "¡Brillante!"}},
    };
    return phrases;
}

std::optional<std::string> WriteOgg(const fs::path& path, const std::vector<std::int16_t>& pcm) {
    std::vector<std::uint8_t> bytes = engine::EncodeOggVorbis(pcm, kRate, 1, 0.4f);
    if (bytes.empty()) return "cannot encode " + path.string();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!engine::AtomicFile::Write(path, std::span<const std::uint8_t>(bytes))) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

const std::vector<SampleAudio::Language>& SampleAudio::Languages() {
    static const std::vector<Language> languages = {{"English", "en"}, {"Deutsch", "de"}, {"Français", "fr"}, {"Español", "es"}};
    return languages;
}

const std::vector<std::string>& SampleAudio::VoiceTags() {
    static const std::vector<std::string> tags = {"callthegrownupstohelp", "OnSuccess", "awesome", "goodjob",
                                                  "congratulations", "fantastic", "excellent", "brilliant"};
    return tags;
}

std::string SampleAudio::Words(const std::string& tag, std::size_t languageIndex) {
    auto found = Phrases().find(tag);
    if (found == Phrases().end() || languageIndex >= found->second.size()) return {};
    return found->second[languageIndex];
}

std::vector<std::string> SampleAudio::SoundNames() {
    return {"OnClick", "OnArrow", "OnColorFill", "OnErase", "OnDraw", "achievement", "MenuMusic", "ColoringMusic"};
}

std::vector<std::int16_t> SampleAudio::MakeSound(const std::string& name) {
    if (name == "MenuMusic") return ToPcm(MenuMusic(), kMusicLufs);
    if (name == "ColoringMusic") return ToPcm(ColoringMusic(), kMusicLufs);
    return ToPcm(Effect(name), kEffectLufs);
}

std::optional<std::vector<std::int16_t>> SampleAudio::Speak(const std::string& tag, std::size_t languageIndex) {
    const std::string words = Words(tag, languageIndex);
    if (words.empty() || languageIndex >= Languages().size()) return std::nullopt;
    auto speech = content::Speak(words, Languages()[languageIndex].Code, kRate);
    if (!speech) return std::nullopt;
    return ToPcm(std::move(speech->Samples), kVoiceLufs);
}

std::optional<std::string> SampleAudio::WriteBuiltIn(const fs::path& folder) {
    for (const std::string& name : SoundNames())
        if (auto failure = WriteOgg(folder / (name + ".ogg"), MakeSound(name))) return failure;
    for (const std::string& tag : VoiceTags()) {
        auto speech = Speak(tag, 0);
        if (!speech) return "no speech for " + tag;
        if (auto failure = WriteOgg(folder / (tag + ".ogg"), *speech)) return failure;
    }
    return std::nullopt;
}

std::optional<std::string> SampleAudio::WriteVoiceOver(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    for (std::size_t language = 0; language < Languages().size(); ++language) {
        for (const std::string& tag : VoiceTags()) {
            auto speech = Speak(tag, language);
            if (!speech) return std::string("no speech for ") + tag + " in " + Languages()[language].Name;
            if (auto failure = WriteOgg(folder / Languages()[language].Code / (tag + ".ogg"), *speech)) return failure;
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json SampleAudio::AudioBindings(const std::function<std::string(const std::string&)>& url,
                                                  const std::string& audioFolder) {
    nlohmann::ordered_json bindings = nlohmann::ordered_json::object();
    for (const std::string& tag : VoiceTags()) {
        bindings[tag] = nlohmann::ordered_json::array();
        for (const Language& language : Languages())
            bindings[tag].push_back(url(audioFolder + "/" + language.Code + "/" + tag + ".ogg"));
    }
    return bindings;
}

}  // namespace wobblo::content
