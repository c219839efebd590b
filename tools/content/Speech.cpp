#include "tools/content/Speech.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <espeak-ng/speak_lib.h>

extern char** environ;

namespace wobblo::content {

namespace fs = std::filesystem;

namespace {

// espeak-ng's fifth female variant is the smoothest of its female voices (no roughness); at 130
// words a minute, well under its usual 175, a child can follow every syllable.
constexpr const char* kEspeakVariant = "+f5";
constexpr int kEspeakWordsPerMinute = 130;
constexpr int kEspeakPitch = 70;
constexpr int kEspeakRange = 60;

// The speech as the synthesizer made it, at its own rate.
struct RawSpeech {
    std::vector<short> Samples;
    int Rate = 0;
};

std::vector<short>* gSink = nullptr;

int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav != nullptr && count > 0 && gSink != nullptr) gSink->insert(gSink->end(), wav, wav + count);
    return 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The synthesizer carries its voice over from one phrase to the next, so the same words would come
// out differently after other words. Each phrase is therefore spoken by a fresh synthesizer in a
// child process, which hands back the rate and the samples through a pipe.
std::optional<RawSpeech> SpeakWithEspeak(const std::string& words, const Voice& voice) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::vector<short> raw;
        gSink = &raw;
        int childRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        bool ok = childRate > 0;
        if (ok) {
            espeak_SetSynthCallback(Collect);
            ok = espeak_SetVoiceByName(voice.Name.c_str()) == EE_OK;
            espeak_SetParameter(espeakRATE, static_cast<int>(voice.Speed), 0);
            espeak_SetParameter(espeakPITCH, voice.Pitch, 0);
            espeak_SetParameter(espeakRANGE, voice.Range, 0);
            // It breathes with the C library's random numbers.
            std::srand(1);
            ok = ok && espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK;
            espeak_Synchronize();
        }
        const std::uint64_t count = ok ? raw.size() : 0;
        if (!ok) childRate = 0;
        const bool written = WriteAll(fds[1], &childRate, sizeof childRate) && WriteAll(fds[1], &count, sizeof count) &&
                             WriteAll(fds[1], raw.data(), count * sizeof(short));
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<char> received;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        received.insert(received.end(), buffer, buffer + n);
    }
    ::close(fds[0]);
    RawSpeech speech;
    std::uint64_t count = 0;
    if (!WaitFor(child) || received.size() < sizeof speech.Rate + sizeof count) return std::nullopt;
    std::memcpy(&speech.Rate, received.data(), sizeof speech.Rate);
    std::memcpy(&count, received.data() + sizeof speech.Rate, sizeof count);
    if (speech.Rate <= 0 || received.size() != sizeof speech.Rate + sizeof count + count * sizeof(short)) return std::nullopt;
    speech.Samples.resize(count);
    std::memcpy(speech.Samples.data(), received.data() + sizeof speech.Rate + sizeof count, count * sizeof(short));
    return speech;
}

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The mono 16-bit PCM of a RIFF WAVE file, as Festival writes it; none for anything else.
std::optional<RawSpeech> ReadWave(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    RawSpeech speech;
    bool pcm = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return std::nullopt;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            pcm = Little(bytes, body, 2) == 1 && Little(bytes, body + 2, 2) == 1 && Little(bytes, body + 14, 2) == 16;
            speech.Rate = static_cast<int>(Little(bytes, body + 4, 4));
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && pcm) {
            speech.Samples.resize(size / 2);
            for (std::size_t i = 0; i < speech.Samples.size(); ++i)
                speech.Samples[i] = static_cast<short>(Little(bytes, body + 2 * i, 2));
            return speech.Rate > 0 ? std::optional(speech) : std::nullopt;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::string Decimal(double value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return std::string(text.data(), result.ptr);
}

// Festival is a program of its own: it is started directly, without a shell, and reads the words
// from a file, so no word can become a command. Its talk goes to a log beside the speech.
std::optional<RawSpeech> SpeakWithFestival(const std::string& words, const Voice& voice) {
    std::string pattern = (fs::temp_directory_path() / "wobblo-speech-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    const fs::path folder = pattern;
    const fs::path text = folder / "words.txt", wave = folder / "speech.wav", log = folder / "festival.log";
    std::ofstream(text, std::ios::binary) << words << "\n";

    // The voice is chosen first; the engine's speaking rate then slows it down.
    const std::string setup = "(begin (voice_" + voice.Name + ") (set! hts_engine_params (append hts_engine_params (list (list \"-r\" " +
                              Decimal(voice.Speed) + ")))))";
    const std::string program = "text2wave";
    std::vector<std::string> args = {program, "-eval", setup, "-o", wave.string(), text.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    const bool started = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Festival says it is done even when the voice is missing: only a sound file counts.
    std::optional<RawSpeech> speech;
    if (started && WaitFor(child)) speech = ReadWave(wave);
    std::error_code error;
    fs::remove_all(folder, error);
    if (speech && speech->Samples.empty()) return std::nullopt;
    return speech;
}

// Up to the clip rate through SDL's band-limited resampler, so no mirror images of the voice
// ring above it.
std::vector<float> Resample(const std::vector<short>& in, int from, int to) {
    if (in.empty() || from <= 0) return {};
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, from, AUDIO_F32SYS, 1, to);
    if (stream == nullptr) return {};
    SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * sizeof(short)));
    const std::vector<short> tail(static_cast<std::size_t>(from / 10), 0);
    SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * sizeof(short)));
    SDL_AudioStreamFlush(stream);
    std::vector<float> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
    out.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0);
    SDL_FreeAudioStream(stream);
    return out;
}

// Leading and trailing quiet cut to a short breath, and soft edges against clicks.
std::vector<float> Trim(const std::vector<float>& speech, int rate) {
    float loudest = 0;
    for (float s : speech) loudest = std::max(loudest, std::abs(s));
    // Quiet relative to the voice's own level, as the synthesizers speak at different levels.
    const float quiet = loudest / 60;
    auto first = std::find_if(speech.begin(), speech.end(), [quiet](float s) { return std::abs(s) > quiet; });
    auto last = std::find_if(speech.rbegin(), speech.rend(), [quiet](float s) { return std::abs(s) > quiet; }).base();
    if (first >= last) return {};
    const auto pad = static_cast<std::size_t>(0.05 * rate);
    std::vector<float> out(pad, 0.0f);
    out.insert(out.end(), first, last);
    out.insert(out.end(), pad, 0.0f);
    const auto edge = static_cast<std::size_t>(0.01 * rate);
    for (std::size_t i = 0; i < edge && i < out.size(); ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(edge);
        out[i] *= w;
        out[out.size() - 1 - i] *= w;
    }
    return out;
}

}  // namespace

Voice EspeakVoiceFor(const std::string& languageCode) {
    return {Voice::Synthesizer::Espeak, languageCode + kEspeakVariant, kEspeakWordsPerMinute, kEspeakPitch, kEspeakRange};
}

Voice VoiceFor(const std::string& languageCode) {
    // A young woman's voice, a tenth slower than she recorded it.
    if (languageCode == "en") return {Voice::Synthesizer::Festival, "cmu_us_slt_arctic_hts", 0.9};
    return EspeakVoiceFor(languageCode);
}

std::optional<Speech> Speak(const std::string& words, const std::string& languageCode, int rate) {
    if (words.empty() || rate <= 0) return std::nullopt;
    Voice voice = VoiceFor(languageCode);
    std::optional<RawSpeech> raw;
    if (voice.By == Voice::Synthesizer::Festival) {
        raw = SpeakWithFestival(words, voice);
        if (!raw) {
            static bool warned = false;
            if (!warned)
                std::cerr << "wobblo-content: warning: Festival's voice " << voice.Name
                          << " does not speak (scripts/install-deps.sh --test installs festival and festvox-us-slt-hts); "
                             "espeak-ng speaks instead, and a child understands it less well\n";
            warned = true;
            voice = EspeakVoiceFor(languageCode);
        }
    }
    if (!raw) raw = SpeakWithEspeak(words, voice);
    if (!raw) return std::nullopt;
    std::vector<float> clip = Trim(Resample(raw->Samples, raw->Rate, rate), rate);
    if (clip.empty()) return std::nullopt;
    return Speech{std::move(clip), std::move(voice)};
}

}  // namespace wobblo::content
