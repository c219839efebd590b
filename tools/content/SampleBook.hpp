#pragma once

#include "tools/content/LineArt.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace wobblo::content {

// How a page is offered: with both images, or with only one of them (which makes the program open it
// in neon mode or in selfie mode).
enum class PageKind { Coloring, Neon, Selfie };

struct SamplePage {
    std::string Id;
    std::string Name;
    // Search words, English first, then the other languages of the localization table.
    std::string Tags;
    bool IsFree = false;
    // How long before the generation time the page counts as uploaded.
    double AgeDays = 0;
    PageKind Kind = PageKind::Coloring;
    int Width = 1024;
    int Height = 768;
    void (*Draw)(LineArt&) = nullptr;
    // The areas the drawing is meant to have; fewer means a gap in a line let two of them run together.
    int MinAreas = 0;
};

struct SampleCategory {
    std::string Id;
    std::string Name;
    // The page whose coloured-in picture is the category's tile.
    std::string CoverPage;
    std::vector<SampleCategory> SubCategories;
    std::vector<std::string> Pages;
};

// The colouring book that ships with the program.
class SampleBook {
public:
    static const std::vector<SamplePage>& Pages();
    static const std::vector<SampleCategory>& Categories();
    static const SamplePage* FindPage(std::string_view id);
};

}  // namespace wobblo::content
