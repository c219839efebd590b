#include "tools/content/SampleAudio.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <system_error>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/encoding/OggVorbis.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/Loudness.hpp"
#include "tools/content/Speech.hpp"
#include "tools/content/SpeechCache.hpp"
#include "tools/content/SpokenWords.hpp"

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
    // The shifts and xors below can never leave a state of 0, so the seed must be something else.
    std::uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The fraction of a frame is dropped.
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
        // The phase is summed step by step instead of computed from t, so the wave stays
        // continuous while the pitch slides.
        phase += kTau * hz / kRate;
        // 5 ms of fade-in and 10 ms of fade-out keep the tone from starting or stopping with a
        // click.
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.01);
        const double envelope = attack * release * std::exp(-t * decay);
        double value = std::sin(phase);
        // Overtones at two and three times the pitch give a fuller sound than a bare sine.
        if (harmonics) value += 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        // Past the end of the buffer the tone goes on at its start, which Music uses for seamless
        // loops. The buffer must not be empty. Samples are added, so overlapping tones mix.
        const std::size_t at = (first + i) % out.size();
        out[at] += static_cast<float>(level * envelope * value);
    }
}

// Noise through a one-pole low-pass filter, shaped by `envelope(t)`.
void AddHush(Samples& out, double start, double length, float level, double smoothing,
             const std::function<double(double)>& envelope) {
    // A new generator for each call, so the same call gives the same noise whatever was made
    // before it.
    Noise noise;
    float low = 0;
    const std::size_t first = Frames(start);
    for (std::size_t i = 0; i < Frames(length); ++i) {
        // Moves a fraction of the way towards each new noise value: the smaller `smoothing`, the
        // duller and quieter the hush. ToPcm evens out the loudness later.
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

// Note 69 is 440 Hz and 12 notes double the pitch: 81 gives 880 Hz, 60 about 261.6 Hz.
double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// `beat` is where the note starts, counted from the start of the loop, and `beats` how long it
// lasts; Music turns both into seconds.
struct Note {
    double beat;
    double beats;
    int midi;
    float level;
};

// A loop of `beats` beats; notes running past the end go on at the start, so the loop has no seam.
Samples Music(double bpm, double beats, const std::vector<Note>& notes, double decay, const std::vector<Note>& pads) {
    // Seconds per beat: at 112 beats a minute about 0.536, so a loop of 16 beats lasts roughly 8.6
    // seconds.
    const double beat = 60.0 / bpm;
    Samples out(Frames(beats * beat), 0.0f);
    // The same pitch at both ends makes a steady tone. `decay` shapes only these notes, not the
    // pads.
    for (const Note& n : notes) AddTone(out, n.beat * beat, n.beats * beat, MidiHz(n.midi), MidiHz(n.midi), n.level, decay);
    for (const Note& n : pads) {
        // Pads swell in and out slowly, a bed under the melody.
        const double length = n.beats * beat;
        const std::size_t first = Frames(n.beat * beat);
        double phase = 0;
        for (std::size_t i = 0; i < Frames(length); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTau * MidiHz(n.midi) / kRate;
            // Half a sine wave: 0 at both ends and 1 in the middle, so a pad needs no separate
            // attack or release.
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
            // The bass alternates between one octave above the listed note and a fifth above that:
            // 36 plays as 48, 55, 48, 55.
            notes.push_back({bar * 4.0 + beat, 0.9, bass[bar] + (beat % 2 == 0 ? 12 : 19), 0.5f});
            for (int note : chords[bar])
                if (beat % 2 == 1) notes.push_back({bar * 4.0 + beat, 0.5, note, 0.18f});
            notes.push_back({bar * 4.0 + beat, 0.45, melody[bar * 4 + beat], 0.4f});
            // A passing note half a beat after the last one of the bar, two semitones higher: 76
            // on beat 3 is followed by 78 on beat 3.5.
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
        // 4.4 beats in a bar of 4 let each chord overlap the next one while it swells, and the
        // last runs over into the start of the loop.
        for (int note : chords[bar]) pads.push_back({bar * 4.0, 4.4, note, 0.12f});
        // Two bells a bar, on beats 0 and 2, so `bells` needs two entries for each chord.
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

// The praise and the gate's call, in the languages' order (see Languages()).
const std::map<std::string, std::vector<const char*>>& Phrases() {
    static const std::map<std::string, std::vector<const char*>> phrases = {
        {"callthegrownupstohelp",
         {"Please call a grown-up to help!", "Bitte hol einen Erwachsenen zu Hilfe!", "Appelle un adulte pour t'aider !",
          "¡Llama a un adulto para que te ayude!", "Chiama un adulto che ti aiuti!", "Chame um adulto para ajudar!",
          "Roep een grote mens om te helpen!", "Zawołaj dorosłego na pomoc!", "Yardım için bir büyüğünü çağır!",
          "نادِ شخصًا كبيرًا ليساعدك!", "请叫大人来帮忙！", "おとなの ひとを よんでね！"}},
        {"OnSuccess", {"Well done!", "Gut gemacht!", "Bravo !", "¡Muy bien!", "Bravo!", "Muito bem!", "Goed gedaan!",
                       "Brawo!", "Aferin!", "أحسنت!", "做得好！", "よく できました！"}},
        {"awesome", {"Awesome!", "Klasse!", "Génial !", "¡Increíble!", "Fantastico!", "Incrível!", "Geweldig!", "Super!",
                     "Harika!", "رائع!", "太棒了！", "すごい！"}},
        {"goodjob", {"Good job!", "Super gemacht!", "Beau travail !", "¡Buen trabajo!", "Ottimo lavoro!", "Bom trabalho!",
                     "Goed zo!", "Dobra robota!", "Çok iyi!", "عمل جيد!", "干得好！", "じょうず だね！"}},
        {"congratulations", {"Congratulations!", "Herzlichen Glückwunsch!", "Félicitations !", "¡Felicidades!",
                             "Congratulazioni!", "Parabéns!", "Gefeliciteerd!", "Gratulacje!", "Tebrikler!", "مبروك!",
                             "恭喜你！", "おめでとう！"}},
        {"fantastic", {"Fantastic!", "Fantastisch!", "Fantastique !", "¡Fantástico!", "Favoloso!", "Fantástico!",
                       "Fantastisch!", "Fantastycznie!", "Muhteşem!", "مذهل!", "真了不起！", "すばらしい！"}},
        {"excellent", {"Excellent!", "Ausgezeichnet!", "Excellent !", "¡Excelente!", "Eccellente!", "Excelente!",
                       "Uitstekend!", "Doskonale!", "Mükemmel!", "ممتاز!", "非常好！", "たいへん よく できました！"}},
        {"brilliant", {"Brilliant!", "Spitze!", "Brillant !", "¡Brillante!", "Bravissimo!", "Brilhante!", "Prachtig!",
                       "Wspaniale!", "Şahane!", "عبقري!", "真棒！", "さいこう！"}},
    };
    return phrases;
}

constexpr float kQuality = 0.4f;
// Names how a spoken clip is made from its words; a change to the speech, its level or its
// encoding changes this, so that no clip made the old way is taken from the cache.
constexpr const char* kClipRecipe = "speech 1, 44100 Hz mono, -16 LUFS, -1.5 dBTP, vorbis 0.4";

std::optional<std::string> WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!engine::AtomicFile::Write(path, std::span<const std::uint8_t>(bytes))) return "cannot write " + path.string();
    return std::nullopt;
}

std::optional<std::string> WriteOgg(const fs::path& path, const std::vector<std::int16_t>& pcm) {
    std::vector<std::uint8_t> bytes = engine::EncodeOggVorbis(pcm, kRate, 1, kQuality);
    if (bytes.empty()) return "cannot encode " + path.string();
    return WriteBytes(path, bytes);
}



}  // namespace

const std::vector<SampleAudio::Language>& SampleAudio::Languages() {
    // Chinese is read by espeak-ng's pinyin voice: its plain "cmn" reads each character's tone
    // digit out in English ("hong two se four" for 红色).
    static const std::vector<Language> languages = {
        {"English", "en", "en"},       {"Deutsch", "de", "de"},         {"Français", "fr", "fr"},
        {"Español", "es", "es"},       {"Italiano", "it", "it"},        {"Português (Brasil)", "pt-BR", "pt-br"},
        {"Nederlands", "nl", "nl"},    {"Polski", "pl", "pl"},          {"Türkçe", "tr", "tr"},
        {"العربية", "ar", "ar"},       {"简体中文", "zh-Hans", "cmn-latn-pinyin"},  {"日本語", "ja", "ja"},
    };
    return languages;
}

const std::vector<std::string>& SampleAudio::VoiceTags() {
    static const std::vector<std::string> tags = [] {
        std::vector<std::string> all = {"callthegrownupstohelp", "OnSuccess", "awesome", "goodjob",
                                        "congratulations", "fantastic", "excellent", "brilliant"};
        for (const SpokenWords::Entry& entry : SpokenWords::Table()) all.emplace_back(entry.Tag);
        return all;
    }();
    return tags;
}

std::string SampleAudio::Words(const std::string& tag, std::size_t languageIndex) {
    if (auto found = Phrases().find(tag); found != Phrases().end())
        return languageIndex < found->second.size() ? found->second[languageIndex] : std::string();
    for (const SpokenWords::Entry& entry : SpokenWords::Table())
        if (tag == entry.Tag) return languageIndex < entry.Words.size() ? entry.Words[languageIndex] : std::string();
    return {};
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
    auto speech = content::Speak(words, Languages()[languageIndex].Voice, kRate);
    if (!speech) return std::nullopt;
    return ToPcm(std::move(speech->Samples), kVoiceLufs);
}

std::optional<std::vector<std::uint8_t>> SampleAudio::SpokenClip(const std::string& tag, std::size_t languageIndex) {
    const std::string words = Words(tag, languageIndex);
    if (words.empty() || languageIndex >= Languages().size()) return std::nullopt;
    const SpeechCache cache = SpeechCache::FromEnvironment();
    // Everything that shapes the bytes is in the key, so a changed word, voice or level is a miss.
    const std::string key = std::string(kClipRecipe) + "|" + Languages()[languageIndex].Voice + "|" + words;
    if (auto cached = cache.Find(key)) return cached;
    const std::string voice = Languages()[languageIndex].Voice;
    auto speech = content::Speak(words, voice, kRate);
    if (!speech) return std::nullopt;
    std::vector<std::uint8_t> bytes = engine::EncodeOggVorbis(ToPcm(std::move(speech->Samples), kVoiceLufs), kRate, 1, kQuality);
    if (bytes.empty()) return std::nullopt;
    // A stand-in voice (espeak-ng for a missing Festival) is not what the key names.
    if (speech->SpokenBy.By != VoiceFor(voice).By) return bytes;
    cache.Store(key, bytes);
    return bytes;
}

std::optional<std::string> SampleAudio::WriteBuiltIn(const fs::path& folder) {
    for (const std::string& name : SoundNames())
        if (auto failure = WriteOgg(folder / (name + ".ogg"), MakeSound(name))) return failure;
    for (const std::string& tag : VoiceTags()) {
        auto clip = SpokenClip(tag, 0);
        if (!clip) return "no speech for " + tag;
        if (auto failure = WriteBytes(folder / (tag + ".ogg"), *clip)) return failure;
    }
    return std::nullopt;
}

std::optional<std::string> SampleAudio::WriteVoiceOver(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    struct Job {
        std::size_t language;
        const std::string* tag;
        fs::path file;
    };
    std::vector<Job> jobs;
    for (std::size_t language = 0; language < Languages().size(); ++language)
        for (const std::string& tag : VoiceTags())
            jobs.push_back({language, &tag, folder / Languages()[language].Code / (tag + ".ogg")});
    auto run = [&jobs](std::size_t first, std::size_t step) -> std::optional<std::string> {
        for (std::size_t i = first; i < jobs.size(); i += step) {
            auto clip = SpokenClip(*jobs[i].tag, jobs[i].language);
            if (!clip) return std::string("no speech for ") + *jobs[i].tag + " in " + Languages()[jobs[i].language].Name;
            if (auto failure = WriteBytes(jobs[i].file, *clip)) return failure;
        }
        return std::nullopt;
    };
    // Speaking is most of the time the sample takes when the cache is cold, and every clip stands
    // alone: a few worker processes share the clips out. Processes, not threads, because each
    // clip's synthesizer is itself a forked child, which only a single-threaded process may make.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 3, 1, 4);
    std::vector<pid_t> children;
    for (std::size_t w = 1; w < workers; ++w) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(run(w, workers) ? 1 : 0);
        if (child > 0) children.push_back(child);
    }
    // A worker that could not start leaves its clips to the check below, which makes them here.
    std::optional<std::string> failure = run(0, workers);
    for (pid_t child : children) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (failure) return failure;
    for (const Job& job : jobs) {
        if (fs::is_regular_file(job.file, error)) continue;
        auto clip = SpokenClip(*job.tag, job.language);
        if (!clip) return std::string("no speech for ") + *job.tag + " in " + Languages()[job.language].Name;
        if (auto written = WriteBytes(job.file, *clip)) return written;
    }
    return std::nullopt;
}

nlohmann::ordered_json SampleAudio::AudioBindings(const std::function<std::string(const std::string&)>& url,
                                                  const std::string& audioFolder, const std::vector<std::string>& languages) {
    nlohmann::ordered_json bindings = nlohmann::ordered_json::object();
    for (const std::string& tag : VoiceTags()) {
        bindings[tag] = nlohmann::ordered_json::array();
        for (const std::string& name : languages) {
            auto spoken = std::find_if(Languages().begin(), Languages().end(), [&name](const Language& l) { return name == l.Name; });
            // A language the voice-over does not speak stays silent: the app finds no clip for it.
            bindings[tag].push_back(spoken == Languages().end() ? std::string()
                                                                : url(audioFolder + "/" + spoken->Code + "/" + tag + ".ogg"));
        }
    }
    return bindings;
}

}  // namespace wobblo::content
