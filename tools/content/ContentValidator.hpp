#pragma once

#include "engine/graphics/Texture.hpp"
#include "tools/content/ContentFolder.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace wobblo::content {

// One thing in a content folder that the program would read wrongly or not at all.
struct ContentProblem {
    // The file inside the folder, and the key inside it ("Collections[0].Thumbnail"), empty for the file itself.
    std::string File;
    std::string Key;
    std::string Message;

    std::string Line() const { return File + (Key.empty() ? "" : ": " + Key) + ": " + Message; }
};

// Checks a content folder before it is published, as the program will read it: the version file,
// the main configuration and every document it names (catalogues, the localization table), every
// address in them, the pictures and sounds they name, and how each region image fits its outline.
// It reads on after every problem and never stops at broken input.
class ContentValidator {
public:
    explicit ContentValidator(std::filesystem::path folder) : _folder(std::move(folder)) {}

    std::vector<ContentProblem> Run();

private:
    using Json = nlohmann::ordered_json;

    void Report(const std::string& file, const std::string& key, std::string message);
    // The document, or a discarded value after reporting why it cannot be read.
    Json ReadDocument(const std::string& file);
    void CheckVersion();
    void CheckMainConfig();
    void CheckCatalogue(const std::string& file);
    void CheckNodes(const std::string& file, const Json& nodes, const std::string& key, int depth);
    void CheckItem(const std::string& file, const Json& node, const std::string& key);
    void CheckOtherApp(const std::string& file, const std::string& key, const Json& data);
    void CheckPage(const std::string& file, const std::string& key, const std::string& outline, const std::string& region);
    void CheckRegionColors(const std::string& file, const std::string& key, const std::string& regionPath);
    void CheckRegionSizes(const std::string& file, const std::string& key, const std::string& regionPath, std::size_t smallest);
    void CheckLocalization(const std::string& file);
    void CheckRemoteSettings(const std::string& file);
    void CheckOtherDocuments();
    // The file an address names when it is one the folder serves, of the kind the program wants; else empty.
    std::string FileOf(const std::string& file, const std::string& key, const Json& value, const char* kind);
    bool CheckPicture(const std::string& file, const std::string& key, const Json& value);
    void CheckSound(const std::string& file, const std::string& key, const Json& value);

    ContentFolder _folder;
    std::vector<ContentProblem> _problems;
    std::vector<std::string> _documentsRead;
    std::map<std::string, std::string> _uids;
    // Decoded once, however many nodes name them; null for files that do not decode.
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> _pictures;
    // Outline and region pairs whose areas were compared: pages that share a pair share its verdict,
    // which the first of them reports.
    std::set<std::pair<std::string, std::string>> _pagesChecked;
};

}  // namespace wobblo::content
