#pragma once

#include "tools/content/DrawingImport.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace wobblo::content {

// Turns a content maker's line drawing into a page of a content folder: outline, region image and
// thumbnail next to the sample pages, an item in the folder's catalogue, and a version one higher.
class PageMaker {
public:
    struct Request {
        std::filesystem::path Drawing;
        std::string Name;
        std::string Category;
        bool IsFree = false;
        // Comma-separated search words.
        std::string Tags;
        // Unix time written as the upload date.
        std::int64_t Now = 0;
        // A page of this name in this category is replaced, unless a new one is asked for.
        bool AsNew = false;
        // Where to write the drawing with each area too small to tap circled; none when empty.
        std::filesystem::path Explain{};
    };

    struct Made {
        std::string Id;
        int Areas = 0;
        bool Scaled = false;
        // The category was not in the catalogue and was added at its root.
        bool NewCategory = false;
        // A page of this name was in the category and was replaced.
        bool Replaced = false;
        // The areas too small to tap that joined a neighbour.
        std::vector<SmallArea> Merged;
        // The drawing as read, for the explanation picture.
        SurfacePtr Sheet{nullptr, cairo_surface_destroy};
    };

    explicit PageMaker(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // What was made, or why nothing was: every check runs before the first file is written (the
    // explanation picture aside).
    std::variant<Made, DrawingProblem> Make(const Request& request) const;

private:
    std::variant<Made, DrawingProblem> MakePage(const Request& request) const;

    std::filesystem::path _folder;
};

// "a, b ,c" as "a,b,c": the catalogue separates tags by bare commas.
std::string NormaliseTags(const std::string& tags);

// A file name from a page name: lower-case letters, digits and dashes.
std::string Slug(const std::string& name);

}  // namespace wobblo::content
