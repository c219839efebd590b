#pragma once

#include "tools/content/ContentGenerator.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wobblo::content {

// Addresses in a content folder's documents, and the files they name. A folder that is served by
// `serve` writes the placeholder {{origin}} in front of its paths; a published one a real origin.
class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }

    // The path inside the folder that an address names ("zp/coloring/Pages/cat.png"), or none for
    // an address that names no file of a content server (no origin, no path, a query, "..").
    static std::optional<std::string> PathOfUrl(std::string_view url);
    // What stands before the path: "{{origin}}" or "https://cdn.example.org".
    static std::string OriginOfUrl(std::string_view url);

    // The whole file, or none when it cannot be read.
    std::optional<std::string> ReadText(const std::string& relativePath) const;
    bool Exists(const std::string& relativePath) const;

private:
    std::filesystem::path _root;
};

// Whether a document nests no deeper than the program accepts (DocumentLimits::MaxDepth): deeper
// ones the program refuses, and copying or printing such a tree would overflow the stack here too.
bool NestingAccepted(std::string_view text);

// Every occurrence of from in text replaced by to.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace wobblo::content
