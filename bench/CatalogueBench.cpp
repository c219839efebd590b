// The catalogue build from the cached document (parse, the two-level lists, the root level's order)
// next to simdjson reading the same document, for 10,000 items in 100 categories.
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"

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
        nlohmann::ordered_json root = wobblo::LevelNodes(collection->Collections, true);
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

}  // namespace

BENCHMARK(CatalogueBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
