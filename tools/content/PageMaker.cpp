/*
 * Adds a drawing to a content folder as a colouring page, or redraws a page already there. Make
 * hands the work to MakePage and then, if asked, saves a copy of the sheet with places circled.
 * MakePage imports the drawing, then checks and edits the main configuration and the catalogue in
 * memory before it writes anything. The pictures go to disk first, then the catalogue, the main
 * configuration if it changed, and last the version file, so the version rises only once the rest
 * is in place.
 */
#include "tools/content/PageMaker.hpp"

#include "app/catalogue/Category.hpp"
#include "engine/net/StaticFileServer.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/ContentFolder.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <functional>
#include <sstream>
#include <system_error>

namespace wobblo::content {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kThumbnailWidth = 256;

std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The category node named `name`, searched level by level from the root; null when there is none.
Json* FindCategory(Json& nodes, const std::string& name) {
    if (!nodes.is_array()) return nullptr;
    std::vector<Json*> level;
    for (Json& node : nodes) level.push_back(&node);
    while (!level.empty()) {
        std::vector<Json*> next;
        for (Json* node : level) {
            auto category = Category::FromJson(*node);
            // A node that does not read as a category is skipped with all below it.
            if (!category) continue;
            // The highest level wins, and within it the first node. The pointer leads into the
            // caller's tree and lasts only until the array around it changes size.
            if (category->Name == name) return node;
            // Same preference as ChildrenOf, so the search walks the arrays that pages are added
            // to.
            for (const char* key : {"CategoryData", "Data"}) {
                auto children = node->find(key);
                if (children == node->end() || !children->is_array()) continue;
                for (Json& child : *children) next.push_back(&child);
                break;
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

// The children array a category's items go into: "CategoryData", or an array under "Data".
Json& ChildrenOf(Json& category) {
    if (category.contains("CategoryData") && category["CategoryData"].is_array()) return category["CategoryData"];
    if (category.contains("Data") && category["Data"].is_array()) return category["Data"];
    // Reached when neither key holds an array; the caller's tree then gains an empty one.
    category["CategoryData"] = Json::array();
    return category["CategoryData"];
}

// The page item of that name among a category's children; null when there is none.
Json* FindPage(Json& children, const std::string& name) {
    for (Json& child : children) {
        if (child.is_object() && child.value("ContentType", "") == "ColoringBook" && child.value("Name", "") == name) return &child;
    }
    return nullptr;
}

// The file name stem of a page this tool made ("wobblo.page.ID"); empty for any other page.
std::string PageIdOf(const Json& page) {
    constexpr std::string_view prefix = "wobblo.page.";
    auto uid = page.find("UID");
    if (uid == page.end() || !uid->is_string()) return {};
    const std::string text = uid->get<std::string>();
    // The rest must be a slug already, since it becomes part of file names: "cat-2" passes, while
    // "Cat/2" would slug to "cat-2" and so gives an empty answer.
    if (!text.starts_with(prefix) || Slug(text.substr(prefix.size())) != text.substr(prefix.size())) return {};
    return text.substr(prefix.size());
}

// One above the highest whole number in use, so gaps are not filled: 1, 2 and 5 give 6, and an
// empty array gives 1.
int NextPosition(const Json& children) {
    int last = 0;
    for (const Json& child : children) {
        if (child.is_object() && child.contains("PositionInList") && child["PositionInList"].is_number_integer()) {
            last = std::max(last, child["PositionInList"].get<int>());
        }
    }
    return last + 1;
}

std::optional<std::string> Write(const fs::path& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!engine::AtomicFile::Write(path, std::string_view(text))) return "cannot write " + path.string();
    return std::nullopt;
}

std::optional<std::string> WriteImage(cairo_surface_t* surface, const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!WritePng(surface, path)) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

// Blanks around tags and empty tags go, while order, case and repeats stay: "cat, , red pet ,"
// becomes "cat,red pet".
std::string NormaliseTags(const std::string& tags) {
    std::string result;
    std::stringstream words(tags);
    for (std::string word; std::getline(words, word, ',');) {
        word = Trim(word);
        if (word.empty()) continue;
        if (!result.empty()) result += ',';
        result += word;
    }
    return result;
}

// Each run of other characters becomes one hyphen, with none at either end: "My Cat!" gives
// "my-cat". Bytes from 0x80 up count as other, so a name without an ASCII letter or digit falls
// back to "page". A slug put through again stays the same, which PageIdOf relies on.
std::string Slug(const std::string& name) {
    std::string slug;
    for (unsigned char c : name) {
        if (std::isalnum(c) && c < 0x80) slug += static_cast<char>(std::tolower(c));
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "page" : slug;
}

std::variant<PageMaker::Made, DrawingProblem> PageMaker::Make(const Request& request) const {
    auto made = MakePage(request);
    if (request.Explain.empty()) return made;
    const DrawingProblem* problem = std::get_if<DrawingProblem>(&made);
    cairo_surface_t* sheet = problem ? problem->Sheet.get() : std::get<Made>(made).Sheet.get();
    // A problem such as a missing name comes without a sheet, so there is nothing to circle.
    if (!sheet) return made;
    SurfacePtr explained = CirclePlaces(sheet, problem ? problem->Places : std::get<Made>(made).Merged);
    if (auto failure = WriteImage(explained.get(), request.Explain)) {
        if (problem) return DrawingProblem{problem->Reason + " (and " + *failure + ")"};
        return DrawingProblem{*failure};
    }
    return made;
}

std::variant<PageMaker::Made, DrawingProblem> PageMaker::MakePage(const Request& request) const {
    const std::string name = Trim(request.Name), categoryName = Trim(request.Category);
    if (name.empty()) return DrawingProblem{"the page needs a name (--name)"};
    if (categoryName.empty()) return DrawingProblem{"the page needs a category (--category)"};

    auto imported = ImportDrawing(request.Drawing);
    if (auto* problem = std::get_if<DrawingProblem>(&imported)) return std::move(*problem);
    ImportedDrawing& drawing = std::get<ImportedDrawing>(imported);

    ContentFolder folder(_folder);
    Json mainConfig = Json::object();
    bool newMainConfig = true;
    if (auto text = folder.ReadText(ContentPaths::MainConfig)) {
        if (!NestingAccepted(*text)) return DrawingProblem{std::string(ContentPaths::MainConfig) + ": nested too deep"};
        // With exceptions off, broken JSON yields a discarded value, which is not an object, so
        // the next line catches syntax errors too.
        mainConfig = Json::parse(*text, nullptr, false);
        if (!mainConfig.is_object()) return DrawingProblem{std::string(ContentPaths::MainConfig) + ": not a JSON object"};
        newMainConfig = false;
    }
    std::string origin(engine::StaticFileServer::kOriginToken), cataloguePath = ContentPaths::Catalogue;
    // The address in the configuration decides both where the catalogue lies and which origin the
    // new addresses start with.
    if (auto it = mainConfig.find("ColoringBookData"); it != mainConfig.end()) {
        auto path = it->is_string() ? ContentFolder::PathOfUrl(it->get<std::string>()) : std::nullopt;
        if (!path) return DrawingProblem{std::string(ContentPaths::MainConfig) + ": ColoringBookData is not an address in this folder"};
        cataloguePath = *path;
        origin = ContentFolder::OriginOfUrl(it->get<std::string>());
    } else {
        mainConfig["ColoringBookData"] = origin + "/" + cataloguePath;
        // The flag means that the file has to be written, also when it existed and only gained
        // this key.
        newMainConfig = true;
    }

    Json catalogue = Json{{"Collections", Json::array()}};
    if (auto text = folder.ReadText(cataloguePath)) {
        if (!NestingAccepted(*text)) return DrawingProblem{cataloguePath + ": nested too deep"};
        catalogue = Json::parse(*text, nullptr, false);
        if (!catalogue.is_object()) return DrawingProblem{cataloguePath + ": not a JSON object"};
        if (!catalogue.contains("Collections")) catalogue["Collections"] = Json::array();
        if (!catalogue["Collections"].is_array()) return DrawingProblem{cataloguePath + ": Collections is not an array"};
    }

    // The same name in the same category is the same page drawn again: it is replaced, keeping its
    // identifier, place and upload date, so no child sees two tiles of one picture.
    const std::string pages = std::string(ContentPaths::Pages) + "/";
    Json* category = FindCategory(catalogue["Collections"], categoryName);
    Json* existing = request.AsNew || !category ? nullptr : FindPage(ChildrenOf(*category), name);
    std::string id;
    // Empty when the page's UID is not one of this tool's; the page then gets a new file stem here
    // but keeps its own UID below.
    if (existing) id = PageIdOf(*existing);
    if (id.empty()) {
        // A page by a name already used elsewhere gets a number, so no page ever replaces another.
        const std::string base = Slug(name), catalogueText = catalogue.dump();
        id = base;
        // Both the files and the catalogue are asked, as either may know an id the other lacks.
        // The quotes around the search text keep "cat" from matching "cat-2". With cat and cat-2
        // taken, the loop ends at cat-3.
        for (int n = 2; folder.Exists(pages + id + "_outline.png") || catalogueText.find("\"wobblo.page." + id + "\"") != std::string::npos; ++n) {
            id = base + "-" + std::to_string(n);
        }
    }

    const std::string thumbnailPath = std::string(ContentPaths::Thumbnails) + "/" + id + ".png";
    // Filled in before a missing category is created, because the null pointer is what tells that
    // it is new.
    Made made{id, drawing.Labels.Count, drawing.Scaled, category == nullptr, existing != nullptr, drawing.Merged};
    if (!category) {
        catalogue["Collections"].push_back(
            Json{{"Name", categoryName}, {"Thumbnail", origin + "/" + thumbnailPath}, {"CategoryData", Json::array()}});
        // Fetched after the push, since growing the array may move its elements.
        category = &catalogue["Collections"].back();
    }
    // If a page is being replaced, the search above has already called ChildrenOf, so this returns
    // the same array unchanged and `existing` stays valid.
    Json& children = ChildrenOf(*category);
    Json page{{"Tags", NormaliseTags(request.Tags)},
              {"Name", name},
              {"Thumbnail", origin + "/" + thumbnailPath},
              {"IsFree", request.IsFree},
              {"UploadDate", std::to_string(request.Now)},
              {"ContentType", "ColoringBook"},
              {"UID", "wobblo.page." + id},
              {"PositionInList", NextPosition(children)},
              {"Data", {{"Outline", origin + "/" + pages + id + "_outline.png"}, {"Region", origin + "/" + pages + id + "_region.png"}}}};
    if (existing) {
        // Only these three outlive the old entry; where it lacks one, the new value stands.
        for (const char* kept : {"UploadDate", "UID", "PositionInList"}) {
            if (existing->contains(kept)) page[kept] = (*existing)[kept];
        }
        *existing = std::move(page);
    } else {
        children.push_back(std::move(page));
    }

    SurfacePtr regions = PaintRegions(drawing.Labels, DistinctColors(drawing.Labels.Count, ColorScheme::Bright));
    int width = drawing.Labels.Width, height = drawing.Labels.Height;
    // Keeps the drawing's proportions: 1024 by 768 gives 256 by 192. The lower bound of 1 is for
    // drawings so wide that the division yields 0.
    SurfacePtr thumbnail = Flatten(drawing.Outline.get(), kThumbnailWidth, std::max(1, kThumbnailWidth * height / width), {255, 255, 255});
    if (auto failure = WriteImage(drawing.Outline.get(), _folder / (pages + id + "_outline.png"))) return DrawingProblem{*failure};
    if (auto failure = WriteImage(regions.get(), _folder / (pages + id + "_region.png"))) return DrawingProblem{*failure};
    if (auto failure = WriteImage(thumbnail.get(), _folder / thumbnailPath)) return DrawingProblem{*failure};
    if (auto failure = Write(_folder / cataloguePath, catalogue.dump(2) + "\n")) return DrawingProblem{*failure};
    if (newMainConfig) {
        if (auto failure = Write(_folder / ContentPaths::MainConfig, mainConfig.dump(2) + "\n")) return DrawingProblem{*failure};
    }
    // Devices fetch the documents again only when the version changes, also from `serve`.
    Json version = Json::parse(folder.ReadText(ContentPaths::VersionFile).value_or(""), nullptr, false);
    // A missing or unreadable version file counts as version 0, so it is written as 1.
    if (!version.is_object()) version = Json{{"ver", 0}, {"md5", ""}};
    double before = version.contains("ver") && version["ver"].is_number() ? version["ver"].get<double>() : 0;
    // Rounds down and lifts negatives to 0 before adding one: 3.7 becomes 4 and -5 becomes 1.
    version["ver"] = static_cast<long long>(std::floor(std::max(before, 0.0))) + 1;
    if (auto failure = Write(_folder / ContentPaths::VersionFile, version.dump(2) + "\n")) return DrawingProblem{*failure};
    made.Sheet = std::move(drawing.Sheet);
    return made;
}

}  // namespace wobblo::content
