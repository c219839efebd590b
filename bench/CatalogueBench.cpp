// The catalogue build from the cached document next to simdjson reading the same document, for
// 10,000 items in 100 categories: the build's steps alone (parse, the two-level lists, the root
// level's order), and the main menu from the stored document to its filled root level, with the
// stored file's checksum that its load cannot do without.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/Registration.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/encoding/Digest.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace {

std::string MakeDocument(int categories, int itemsPerCategory) {
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (int c = 0; c < categories; ++c) {
        nlohmann::ordered_json children = nlohmann::ordered_json::array();
        for (int i = 0; i < itemsPerCategory; ++i) {
            const std::string id = std::to_string(c) + "-" + std::to_string(i);
            children.push_back({{"Tags", "cat,kitten,pet,animal"},
                                {"Name", "Page " + id},
                                {"Thumbnail", "https://content.example.org/t/" + id + ".png"},
                                {"IsFree", i % 3 == 0},
                                {"UploadDate", "1766448000"},
                                {"ContentType", "ColoringBook"},
                                {"UID", "page." + id},
                                {"PositionInList", itemsPerCategory - i},
                                {"Data",
                                 {{"Outline", "https://content.example.org/p/" + id + "_outline.png"},
                                  {"Region", "https://content.example.org/p/" + id + "_region.png"}}}});
        }
        roots.push_back({{"Name", "Category " + std::to_string(c)},
                         {"Thumbnail", "https://content.example.org/c/" + std::to_string(c) + ".png"},
                         {"CategoryData", std::move(children)}});
    }
    return nlohmann::ordered_json{{"Collections", std::move(roots)}}.dump();
}

const std::string& Document() {
    static const std::string document = MakeDocument(100, 100);
    return document;
}

void CatalogueBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto collection = wobblo::CategoryCollection::Parse(Document());
        wobblo::CatalogueLists lists = wobblo::CatalogueLists::Build(collection->Collections);
        wobblo::LevelNodeList root = wobblo::LevelNodes(collection->Collections, true);
        benchmark::DoNotOptimize(lists.AllItems.size());
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// simdjson visiting every category and every item's fields, the least a build must read.
void SimdjsonParse(benchmark::State& state) {
    simdjson::ondemand::parser parser;
    simdjson::padded_string padded(Document());
    for (auto _ : state) {
        std::size_t items = 0, free = 0;
        auto document = parser.iterate(padded);
        for (auto category : document["Collections"].get_array()) {
            for (auto item : category["CategoryData"].get_array()) {
                std::string_view uid = item["UID"].get_string();
                bool isFree = item["IsFree"].get_bool();
                items += uid.empty() ? 0 : 1;
                free += isFree ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(items);
        benchmark::DoNotOptimize(free);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// The stored file's checksum, which every load of it computes and nothing can skip: the MD5 of the
// whole file (the document as stored, about a third larger than its text), the floor of the
// main menu's figure.
void StoredFileChecksum(benchmark::State& state) {
    const std::vector<std::uint8_t> file = wobblo::Utilities::EncodeUnreadable(Document());
    for (auto _ : state) {
        auto digest = engine::Digest::Md5(file);
        benchmark::DoNotOptimize(wobblo::Utilities::GenerateUniqueId(std::vector<std::uint8_t>(digest.begin(), digest.end())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

// The "MainMenu" scene with the document stored as its catalogue: reading and checking the stored
// file, the lists, the root level's fill and its first tiles, with the network off so that the
// thumbnails fail at once. Frames run on the virtual clock, so the level's waits cost no time.
void MainMenuRootLevel(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "wobblo-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    engine::DataFolder::Override(root);
    engine::PreferenceStore::ResetDefault();
    wobblo::LocalDataManager::Forget();
    // Stored where the file manager keeps a downloaded catalogue: the file manager of each run
    // looks it up there, whoever looked it up before.
    const std::string url = "https://content.example.org/zp/coloring/JSONs/ColoringBook.json";
    const fs::path stored = wobblo::FileManager::GetFilePath(url);
    wobblo::Utilities::SaveJson(Document(), wobblo::FileManager::GetFileId(url), stored.parent_path(),
                                stored.extension().string());
    engine::Reachability::SetOverride(false);

    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine engine(engine::EngineOptions{.virtualClock = true});
            engine::Screen::Set(1920, 1080, 96);
            wobblo::RegisterAll();
            // The splash made it before the main menu opens; the stored documents are found through it.
            wobblo::FileManager::Instance();
            // Sound, too, is open by then: the program opens it after its first frame.
            engine::AudioSystem::Open();
            // The save record starts over with each engine.
            wobblo::LocalDataManager::SaveData().MainConfigData["ColoringBookData"] = url;
            state.ResumeTiming();
            engine::SceneManager::LoadScene("MainMenu");
            const bool filled = engine.RunUntil(
                [] {
                    auto* system = engine::Engine::Current().FindFirstObjectByType<wobblo::CategorySystemInfo>();
                    return system != nullptr && system->CategoryContent && system->CategoryContent->ContentHolder &&
                           system->CategoryContent->ContentHolder->GetData().Count() > 0;
                },
                600);
            if (!filled) {
                state.SkipWithError("the root level was not filled");
                break;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    engine::Reachability::SetOverride(std::nullopt);
    wobblo::LocalDataManager::Forget();
    engine::DataFolder::Override({});
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(CatalogueBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(MainMenuRootLevel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StoredFileChecksum)->Unit(benchmark::kMillisecond);
BENCHMARK(SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
