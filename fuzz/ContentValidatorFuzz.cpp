#include "tools/content/ContentValidator.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A content folder whose version file and main configuration are sound; the input becomes the
// catalogue, then the localization table, so both readers see every input.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("wobblo-fuzz-validate-" + std::to_string(getpid()));
        fs::create_directories(path / "zp/coloring/JSONs");
        std::ofstream(path / "zp/coloring/JSONs/Version.json") << R"({"ver": 1, "md5": ""})";
        std::ofstream(path / "zp/coloring/JSONs/MainConfig.json")
            << R"({"ColoringBookData": "{{origin}}/zp/coloring/JSONs/ColoringBook.json",)"
            << R"( "LocalizationData": "{{origin}}/zp/coloring/JSONs/Localization.json"})";
        std::ofstream(path / "zp/coloring/JSONs/Localization.json") << R"({"Languages": ["English"]})";
        std::ofstream(path / "zp/coloring/JSONs/ColoringBook.json") << R"({"Collections": []})";
        std::atexit([] { fs::remove_all(Folder()); });
        return path;
    }();
    return folder;
}

}  // namespace

// Whatever the documents hold, the validator reports and returns; it never crashes or hangs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* document : {"ColoringBook.json", "Localization.json"}) {
        const fs::path path = folder / "zp/coloring/JSONs" / document;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        (void)wobblo::content::ContentValidator(folder).Run();
        std::ofstream(path, std::ios::trunc) << (document[0] == 'C' ? R"({"Collections": []})" : R"({"Languages": ["English"]})");
    }
    return 0;
}
