/*
 * Turns OGG Vorbis, WAV or MP3 bytes into clips of 16-bit samples in the mixer's format. The
 * leading bytes choose a decoder, which fills a Pcm, and ToMixFormat converts what does not match
 * yet. Decode does this at once, DecodeLater leaves an OGG's samples to a worker thread until they
 * are first needed, and Stream keeps the file's bytes for Music to play from. Chunk and Music hand
 * SDL_mixer objects that point into the clip's own memory, so the clip has to outlive their use.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/WorkerThread.hpp"

namespace engine {
namespace {

// Samples are interleaved, so their number is frames times channels. Rate and channels stay 0
// until a decoder has learnt them.
struct Pcm {
    std::vector<std::int16_t> samples;
    int rate = 0;
    int channels = 0;
};

// --- OGG Vorbis from memory ---------------------------------------------------------------------

struct MemoryReader {
    // Borrowed: the bytes must outlive the OggVorbis_File that reads through them.
    std::span<const std::uint8_t> bytes;
    // Stays within 0 and bytes.size(), which ReadMemory relies on when it subtracts.
    std::size_t at = 0;
};

// Follows fread's contract: it returns whole items, fewer near the end and 0 at the end.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const std::size_t wanted = size * count;
    const std::size_t n = std::min(wanted, reader.bytes.size() - reader.at);
    std::memcpy(out, reader.bytes.data() + reader.at, n);
    reader.at += n;
    return size == 0 ? 0 : n / size;
}

// Follows fseek's contract. The target is worked out signed, so a seek before the start is refused
// instead of wrapping. In 1000 bytes, -100 from the end gives 900, 1000 itself is allowed and 1001
// fails with the position unchanged.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader.at)
                                                                   : static_cast<ogg_int64_t>(reader.bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(reader.bytes.size())) return -1;
    reader.at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

// The third callback, close, is null because the reader owns nothing that needs closing.
constexpr ov_callbacks kMemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

// A cut-off download still opens and decodes up to the cut, so the page structure decides: whole
// pages from the first byte to the last, and the last one marks the end of the stream.
bool OggPagesComplete(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        // 27 bytes are the fixed part of a page header. Testing `ended` here refuses anything that
        // follows the final page.
        if (ended || at + 27 > bytes.size() || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) return false;
        std::size_t body = 0;
        // A page's body is as long as its segment table adds up to: segments of 255, 255 and 10
        // make 520 bytes, and the whole page 27 + 3 + 520 = 550.
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        ended = (bytes[at + 5] & 0x04) != 0;
        // A body that is cut short carries `at` past the end. The loop then stops and the last
        // comparison refuses the file, as it does an empty one.
        at += 27 + segments + body;
    }
    return ended && at == bytes.size();
}

// With `lengthOnly` set, just the length in seconds is read and `pcm` stays untouched. Otherwise
// all samples are decoded.
bool DecodeOgg(std::span<const std::uint8_t> bytes, Pcm& pcm, float* lengthOnly) {
    if (!OggPagesComplete(bytes)) return false;
    MemoryReader reader{bytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, kMemoryCallbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    // The file is open from here on, so failures clear `ok` instead of returning, and ov_clear is
    // always reached.
    bool ok = info != nullptr && info->channels > 0 && AudioClip::IsPlayableRate(info->rate);
    if (ok && lengthOnly != nullptr) {
        const double total = ov_time_total(&file, -1);
        // Vorbisfile reports an error as a negative length, which fails here too.
        ok = total > 0;
        *lengthOnly = static_cast<float>(total);
    } else if (ok) {
        pcm.rate = static_cast<int>(info->rate);
        pcm.channels = info->channels;
        // Mono at the mixer's rate (what the voice-over is) goes straight to stereo as it decodes,
        // sparing a second pass over the clip.
        const bool widen = pcm.rate == AudioClip::MixRate && pcm.channels == 1;
        const ogg_int64_t frames = ov_pcm_total(&file, -1);
        // The length comes from the last page's header, which a forged file can make anything;
        // nothing real holds more samples than this many times its bytes.
        const std::size_t plausible = bytes.size() * 64;
        // The cap limits the reservation, not the sound: 10,000 bytes reserve at most 640,000
        // frames, and the vector still grows if more are decoded.
        if (frames > 0) pcm.samples.reserve(std::min(static_cast<std::size_t>(frames), plausible) * (widen ? 2 : pcm.channels));
        std::int16_t buffer[8192];
        int section = 0;
        for (;;) {
            // Asks for signed 16-bit samples in the machine's byte order. The result counts bytes,
            // with 0 at the end.
            const long got = ov_read(&file, reinterpret_cast<char*>(buffer), sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (got == 0) break;
            // Any negative result, a gap in the data included, refuses the whole clip.
            if (got < 0) {
                ok = false;
                break;
            }
            const std::size_t count = static_cast<std::size_t>(got) / 2;
            const std::size_t old = pcm.samples.size();
            if (widen) {
                pcm.samples.resize(old + 2 * count);
                std::int16_t* out = pcm.samples.data() + old;
                // Each mono sample goes to the left and the right, so `count` samples fill 2 *
                // count places.
                for (std::size_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = buffer[i];
            } else {
                pcm.samples.resize(old + count);
                std::memcpy(pcm.samples.data() + old, buffer, count * 2);
            }
        }
        // Tells the callers that the samples are stereo now, so that they are not widened again.
        if (widen) pcm.channels = 2;
        ok = ok && !pcm.samples.empty();
    }
    ov_clear(&file);
    return ok;
}

// --- WAV through SDL ----------------------------------------------------------------------------

// Every chunk whole within the file, a format and a data chunk among them. SDL would otherwise
// trust a data size from the header and reserve that much memory for a file cut short or forged.
bool WavChunksComplete(std::span<const std::uint8_t> bytes) {
    // RIFF sizes are little-endian. Putting them together byte by byte works on any machine and at
    // any alignment.
    auto read32 = [&bytes](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    bool format = false, data = false;
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE" that DetectFormat has
    // matched.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = read32(at + 4);
        // The loop's condition keeps this subtraction from wrapping, whereas adding a huge size to
        // `at` could overflow where size_t has 32 bits.
        if (size > bytes.size() - at - 8) return false;
        format = format || std::memcmp(bytes.data() + at, "fmt ", 4) == 0;
        data = data || std::memcmp(bytes.data() + at, "data", 4) == 0;
        // Chunks of odd size are followed by a padding byte: 5 bytes of data take 8 + 5 + 1 = 14.
        // A final chunk without its padding still passes.
        at += 8 + size + (size & 1);
    }
    return format && data;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, Pcm& pcm) {
    if (!WavChunksComplete(bytes)) return false;
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL close `rw` itself, also when loading fails.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wave, &buffer, &length) == nullptr) return false;
    // The buffer is SDL's allocation, so from here failures set `ok` and still pass SDL_FreeWAV.
    bool ok = length > 0 && wave.channels > 0 && AudioClip::IsPlayableRate(wave.freq);
    if (ok) {
        SDL_AudioCVT cvt;
        // Only the sample type changes here. Rate and channels stay the file's own, for
        // ToMixFormat to convert later.
        if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, wave.channels, wave.freq) < 0) {
            ok = false;
        } else {
            // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of
            // 8-bit sound end as 2000.
            std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
            std::memcpy(work.data(), buffer, length);
            cvt.buf = work.data();
            cvt.len = static_cast<int>(length);
            if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) ok = false;
            // len_cvt is filled in by a conversion. Without one, the loaded length holds.
            const std::size_t outBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
            pcm.samples.resize(outBytes / 2);
            std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * 2);
            pcm.rate = wave.freq;
            pcm.channels = wave.channels;
        }
    }
    SDL_FreeWAV(buffer);
    return ok && !pcm.samples.empty();
}

// --- MP3 through mpg123 -------------------------------------------------------------------------

bool DecodeMp3(std::span<const std::uint8_t> bytes, Pcm& pcm) {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) return false;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Output is narrowed to signed 16-bit, mono or stereo, at the rates listed, so the bytes read
    // below can be copied as 16-bit samples.
    mpg123_format_none(handle);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    bool ok = mpg123_open_feed(handle) == MPG123_OK &&
              mpg123_feed(handle, bytes.data(), bytes.size()) == MPG123_OK;
    unsigned char buffer[16384];
    while (ok) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, buffer, sizeof buffer, &done);
        // A new format is announced before its first samples, so rate and channels are known by
        // the time samples are stored.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            pcm.rate = static_cast<int>(rate);
            pcm.channels = channels;
            continue;
        }
        // Stored before the result is judged, because the last samples can arrive together with
        // the result that ends the loop.
        if (done >= 2) {
            const std::size_t old = pcm.samples.size();
            pcm.samples.resize(old + done / 2);
            std::memcpy(pcm.samples.data() + old, buffer, done & ~std::size_t(1));
        }
        // The whole file was fed in one go, so a call for more input means that its end has been
        // reached.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
        if (result != MPG123_OK) ok = false;
    }
    mpg123_delete(handle);
    // A rate of 0 means that no format was announced, so nothing in the bytes decoded as MP3.
    return ok && pcm.rate > 0 && !pcm.samples.empty();
}

// --- to the mixer's format ----------------------------------------------------------------------

std::vector<std::int16_t> ToMixFormat(std::span<const std::int16_t> in, int rate, int channels) {
    // An incomplete last frame is dropped: 7 stereo samples count as 3 frames.
    const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
    if (rate == AudioClip::MixRate && channels == AudioClip::MixChannels) return {in.begin(), in.begin() + frames * channels};
    if (rate == AudioClip::MixRate && channels == 1) {
        std::vector<std::int16_t> out(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = in[i];
        return out;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, AudioClip::MixChannels, AudioClip::MixRate);
    std::vector<std::int16_t> out;
    // An empty result stands for failure, which FromSamples turns into nullptr.
    if (stream == nullptr) return out;
    SDL_AudioStreamPut(stream, in.data(), static_cast<int>(frames * channels * 2));
    // The resampler holds back the last few milliseconds; silence behind the sound pushes them out.
    const std::vector<std::int16_t> tail(static_cast<std::size_t>(rate / 10) * channels, 0);
    SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * 2));
    SDL_AudioStreamFlush(stream);
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / 2);
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2));
    // Cuts the added silence off again: 22050 frames at 22050 Hz are one second and leave MixRate
    // frames. The smaller of this and what SDL returned is kept, so nothing undecoded pads the
    // end.
    const std::size_t wanted = static_cast<std::size_t>(static_cast<double>(frames) * AudioClip::MixRate / rate) * AudioClip::MixChannels;
    out.resize(std::min(wanted, got > 0 ? static_cast<std::size_t>(got) / 2 : 0));
    SDL_FreeAudioStream(stream);
    return out;
}

// Accepts an ID3 tag, or a frame header with its eleven sync bits set and a layer other than the
// reserved 0. FF FB passes, while FF F1 fails on the layer bits.
bool LooksLikeMp3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') return true;
    return bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0;
}

}  // namespace

// Goes by content, not by name. The two distinct signatures are tried before the much shorter MP3
// pattern, and `format` stays unset when the answer is false.
bool AudioClip::DetectFormat(std::span<const std::uint8_t> bytes, Format& format) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        format = Format::Ogg;
    } else if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        format = Format::Wav;
    } else if (LooksLikeMp3(bytes)) {
        format = Format::Mp3;
    } else {
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    Format format;
    if (!DetectFormat(bytes, format)) return nullptr;
    Pcm pcm;
    const bool decoded = format == Format::Ogg   ? DecodeOgg(bytes, pcm, nullptr)
                         : format == Format::Wav ? DecodeWav(bytes, pcm)
                                                 : DecodeMp3(bytes, pcm);
    if (!decoded || pcm.channels <= 0) return nullptr;
    // Samples that already match are moved into the clip. FromSamples would copy them.
    if (pcm.rate == MixRate && pcm.channels == MixChannels) {
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->_name = std::move(name);
        clip->_length = static_cast<float>(static_cast<double>(pcm.samples.size() / MixChannels) / MixRate);
        clip->_samples = std::move(pcm.samples);
        return clip;
    }
    return FromSamples(pcm.samples, pcm.rate, pcm.channels, std::move(name));
}

namespace {

// A scene's sounds decode one after another on one thread of their own: a thread for each would
// crowd the cores that the scene's start shares with its other work, while a sound is needed only
// when it is first played.
WorkerThread& DecodingThread() {
    static WorkerThread thread;
    return thread;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeLater(std::vector<std::uint8_t> bytes, std::string name) {
    Format format;
    if (!DetectFormat(bytes, format)) return nullptr;
    // WAV and MP3 are decoded here and now, so the caller waits for them.
    if (format != Format::Ogg) return Decode(bytes, std::move(name));
    float length = 0;
    Pcm unused;
    // The page check and the headers are read on the calling thread, so a cut-off file yields
    // nullptr now and not a clip that turns out empty later.
    if (!DecodeOgg(bytes, unused, &length)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_length = length;
    // The task owns the bytes and refers to nothing of the clip.
    clip->_decoding = DecodingThread().Run([bytes = std::move(bytes)] {
        Pcm pcm;
        // It is too late to refuse the clip here: a failure leaves it with its length but without
        // samples.
        if (!DecodeOgg(bytes, pcm, nullptr) || pcm.channels <= 0) return std::vector<std::int16_t>();
        // `samples` is a member of a local, which a plain return would copy, hence the move.
        if (pcm.rate == MixRate && pcm.channels == MixChannels) return std::move(pcm.samples);
        return ToMixFormat(pcm.samples, pcm.rate, pcm.channels);
    });
    return clip;
}

void AudioClip::FinishDecoding() const {
    // Blocks until the worker is done. Clips that were not deferred have no pending result and
    // pass straight through.
    if (_decoding.valid()) _samples = _decoding.get();
}

// The view points into the clip and lives no longer than it. The first call may wait for the
// worker, and a streamed clip gives an empty view.
std::span<const std::int16_t> AudioClip::Samples() const {
    FinishDecoding();
    return _samples;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::span<const std::int16_t> samples, int rate, int channels,
                                                  std::string name) {
    // At least one whole frame is required.
    if (!IsPlayableRate(rate) || channels <= 0 || samples.size() < static_cast<std::size_t>(channels)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    // Taken from the source before resampling: 44100 stereo samples at 22050 Hz are 22050 frames,
    // one second.
    clip->_length = static_cast<float>(static_cast<double>(samples.size() / channels) / rate);
    clip->_samples = ToMixFormat(samples, rate, channels);
    if (clip->_samples.empty()) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Stream(std::vector<std::uint8_t> bytes, std::string name) {
    Format format;
    if (!DetectFormat(bytes, format)) return nullptr;
    float length = 0;
    if (format == Format::Ogg) {
        Pcm unused;
        if (!DecodeOgg(bytes, unused, &length)) return nullptr;
    } else {
        // Neither header says the length reliably; these formats are not used for long sounds.
        auto decoded = Decode(bytes, name);
        if (!decoded) return nullptr;
        length = decoded->Length();
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_length = length;
    clip->_streamed = true;
    clip->_fileBytes = std::move(bytes);
    return clip;
}

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
    // Both calls must come in the destructor's body, while the samples and file bytes that the
    // chunk and the music point into still exist.
    if (_chunk) AudioSystem::Forget(_chunk.get());
    AudioSystem::FreeMusic(_music);
}

Mix_Chunk* AudioClip::Chunk() {
    if (_streamed) return nullptr;
    // Has to come before the chunk is built, which takes the address and size of the finished
    // samples.
    FinishDecoding();
    if (!_chunk) {
        _chunk = std::make_unique<Mix_Chunk>();
        // Tells SDL_mixer that the buffer is not its own to free. It belongs to _samples, which
        // must not change once the chunk exists.
        _chunk->allocated = 0;
        _chunk->abuf = reinterpret_cast<Uint8*>(_samples.data());
        _chunk->alen = static_cast<Uint32>(_samples.size() * sizeof(std::int16_t));
        _chunk->volume = MIX_MAX_VOLUME;
    }
    return _chunk.get();
}

_Mix_Music* AudioClip::Music() {
    // Being held is not remembered, so a later call can still load the music.
    if (!_streamed || AudioSystem::IsHeld()) return nullptr;
    if (_music == nullptr) {
        // The music reads from _fileBytes while it plays, so those bytes must stay in place as
        // long as _music exists. A failed load leaves _music null, and the next call tries again.
        SDL_RWops* rw = SDL_RWFromConstMem(_fileBytes.data(), static_cast<int>(_fileBytes.size()));
        _music = rw != nullptr ? AudioSystem::LoadMusic(rw) : nullptr;
    }
    return _music;
}

}  // namespace engine
