// The sound path's two costs that a child would notice:
// - the voice-over of one language loaded from the cache (FileManager::GetAudio, every clip
//   decoded into the mixer's format), next to libvorbisfile alone decoding the same files;
// - TriggerAudio on a loaded tag, on the main thread (the mixer then plays from memory).
// The clips are the sample content's German voice-over.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "app/audio/AudioController.hpp"
#include "app/content/FileManager.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kVoices = fs::path(WOBBLO_SAMPLE_CONTENT) / "zp/coloring/Audio/de";

std::vector<fs::path> VoiceFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kVoices)) files.push_back(entry.path());
    // A directory is listed in no particular order; sorting gives each run the same sequence and
    // the same first clip.
    std::sort(files.begin(), files.end());
    return files;
}

// The stream buffer iterators copy the bytes unchanged, whitespace included. A file that cannot be
// opened gives an empty vector.
std::vector<char> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data folder with the clips in the cache under the addresses of a content server.
struct CachedVoices {
    CachedVoices() {
        // mkdtemp writes the final name over the X characters, so it needs a string of its own
        // that it can modify.
        std::string pattern = (fs::temp_directory_path() / "wobblo-audio-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        engine::DataFolder::Override(root);
        engine::PreferenceStore::ResetDefault();
        for (const fs::path& file : VoiceFiles()) {
            urls.push_back("https://content.example.org/zp/coloring/Audio/de/" + file.filename().string());
            // The manager itself turns the address into a path, so the bench needs no copy of the
            // cache's layout. This comes after the data folder is overridden, so that the path is
            // worked out with the temporary folder in place.
            const fs::path cached = wobblo::FileManager::GetFilePath(urls.back());
            fs::create_directories(cached.parent_path());
            fs::copy_file(file, cached, fs::copy_options::overwrite_existing);
        }
    }
    ~CachedVoices() {
        // The override is taken back before the folder is deleted, so the data folder never points
        // at a directory that is gone.
        engine::DataFolder::Override({});
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<std::string> urls;
};

void VoiceOverFromTheCache(benchmark::State& state) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    CachedVoices voices;
    wobblo::FileManager& files = wobblo::FileManager::Instance();
    std::size_t loaded = 0;
    for (auto _ : state) {
        bool done = false;
        // Both callbacks set done, so the frame loop below ends whichever of them is called. The
        // comma lets the first one store the clip count in the same statement.
        files.GetAudio([&](const std::optional<wobblo::AudioList>& clips) { loaded = clips ? clips->size() : 0, done = true; },
                       nullptr, [&] { done = true; }, nullptr, true, voices.urls);
        while (!done) engine.RunFrame();
    }
    // Checked after the timed loop, against the count left by the last load, so that a partial
    // load is reported as an error and not as a good time.
    if (loaded != voices.urls.size()) state.SkipWithError("not every clip loaded");
    state.counters["clips"] = static_cast<double>(loaded);
}
BENCHMARK(VoiceOverFromTheCache)->Unit(benchmark::kMillisecond);

// A read position over bytes it does not own; the vector has to outlive the decoder that reads
// through it.
struct Memory {
    const std::vector<char>* bytes;
    std::size_t at = 0;
};

void VorbisfileAlone(benchmark::State& state) {
    const std::vector<fs::path> files = VoiceFiles();
    // The order is read, seek, close, tell. Close is null because the bytes belong to the vector
    // and there is nothing to release.
    ov_callbacks callbacks{
        [](void* out, std::size_t size, std::size_t count, void* source) -> std::size_t {
            auto& m = *static_cast<Memory*>(source);
            // Cuts the request to what is left: with 300 bytes remaining, a request for 8500 items
            // of size 1 copies and returns 300. The next one returns 0, which the decoder takes as
            // the end of the file.
            const std::size_t n = std::min(size * count, m.bytes->size() - m.at);
            std::memcpy(out, m.bytes->data() + m.at, n);
            m.at += n;
            return n / size;
        },
        [](void* source, ogg_int64_t offset, int whence) -> int {
            auto& m = *static_cast<Memory*>(source);
            const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m.at) : ogg_int64_t(m.bytes->size());
            // A position equal to the size is allowed, because the decoder seeks to the end and
            // asks for the position to learn the length. Anything outside the range is refused and
            // the position stays put.
            if (base + offset < 0 || base + offset > ogg_int64_t(m.bytes->size())) return -1;
            m.at = static_cast<std::size_t>(base + offset);
            return 0;
        },
        nullptr,
        [](void* source) -> long { return static_cast<long>(static_cast<Memory*>(source)->at); },
    };
    std::size_t samples = 0;
    for (auto _ : state) {
        // Reset on every pass, so the figure covers one pass over the clips and not the sum of
        // them all.
        samples = 0;
        for (const fs::path& file : files) {
            // Reading the file is part of loading from the cache, on both sides.
            const std::vector<char> bytes = Read(file);
            Memory memory{&bytes};
            OggVorbis_File vorbis;
            if (ov_open_callbacks(&memory, &vorbis, nullptr, 0, callbacks) != 0) {
                state.SkipWithError("a clip does not open");
                return;
            }
            // The total counts samples per channel, so it is multiplied by the channels: 48,000 in
            // stereo need 96,000 values, or 192,000 bytes.
            std::vector<std::int16_t> pcm(static_cast<std::size_t>(ov_pcm_total(&vorbis, -1)) * ov_info(&vorbis, -1)->channels);
            char* out = reinterpret_cast<char*>(pcm.data());
            std::size_t at = 0;
            int section = 0;
            // One call decodes only a small piece, so it repeats until the buffer is full. Zero
            // means the end and a negative result an error; both stop the loop. The position
            // counts bytes, hence the doubled size.
            for (long got; at < pcm.size() * 2 && (got = ov_read(&vorbis, out + at, static_cast<int>(pcm.size() * 2 - at), 0, 2, 1, &section)) > 0;)
                at += static_cast<std::size_t>(got);
            samples += at / 2;
            // Frees the decoder's state for this clip, while the bytes and the read position it
            // refers to still exist.
            ov_clear(&vorbis);
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["clips"] = static_cast<double>(files.size());
}
BENCHMARK(VorbisfileAlone)->Unit(benchmark::kMillisecond);

void TriggerAudioOnALoadedTag(benchmark::State& state) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    CachedVoices voices;
    wobblo::LocalDataManager::Forget();
    engine::AudioSystem::Open();
    engine::SceneObject* object = engine::SceneObject::Create("Audio");
    // The object stays off while the controller is added and its entry filled in, so that the
    // controller first becomes active with the clip already in AudioFiles.
    object->SetActive(false);
    auto* controller = object->AddComponent<wobblo::AudioController>();
    std::vector<char> bytes = Read(VoiceFiles().front());
    wobblo::AudioComponent entry;
    entry.CustomTriggerTag = "goodjob";
    entry.PlayOnAwake = false;
    entry.DoLoop = false;
    // Decoded here, ahead of the timed loop, so the figure holds the trigger call alone.
    entry.ClipToPlay = engine::AudioClip::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "goodjob");
    controller->AudioFiles.push_back(entry);
    object->SetActive(true);
    // No frame runs between the calls, so the same tag is triggered again and again and no frame's
    // work enters the time.
    for (auto _ : state) controller->TriggerAudio("goodjob");
    // Shows whether the calls had an effect: 0 means the source was not playing after the last
    // trigger.
    state.counters["playing"] = controller->SourceOf("goodjob")->IsPlaying() ? 1 : 0;
    wobblo::LocalDataManager::Forget();
}
BENCHMARK(TriggerAudioOnALoadedTag)->Unit(benchmark::kMicrosecond);

}  // namespace

// The driver is chosen before any bench runs, because the trigger bench opens the audio system
// itself.
int main(int argc, char** argv) {
    // Sounds go nowhere unless a run asks for a driver of its own.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Takes the library's own flags out of the arguments, so it has to come before the benches are
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
