/*
 * Checks a content folder and gathers what is wrong as a list of problems, each with a file, a key
 * and a message. Run starts from the version file and the main configuration; the configuration's
 * entries lead to the catalogues, localization tables and remote settings, and a catalogue leads
 * on to categories, pages and their pictures. A last sweep reads the JSON files that this walk did
 * not reach. The checks share state: the names of the documents read, the item UIDs seen, and the
 * decoded pictures, which the pixel checks rely on having been loaded first. A document that
 * cannot be read or parsed comes back as a discarded value, already reported, so its caller simply
 * stops.
 */
#include "tools/content/ContentValidator.hpp"

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/Item.hpp"
#include "app/content/FileUrl.hpp"
#include "app/core/DocumentLimits.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/OpenableUrl.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/AudioCheck.hpp"
#include "tools/content/DrawingImport.hpp"
#include "tools/content/RegionMap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace wobblo::content {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Reported per page at most; a broken region image would otherwise fill the screen.
constexpr int kAreaReportsPerPage = 5;
// Region colours whose brightest channel is below kLineBelow are line to the program; from
// kDarkestAreaColour up they are too bright to be meant as line.
constexpr int kLineBelow = 64;
// Together with kLineBelow this makes a band: a brightest channel of 24 to 63 is counted as a
// suspect area, 23 passes as intended line, and 64 is an ordinary area.
constexpr int kDarkestAreaColor = 24;
// Deeper levels than a child could ever tap through; past them a document is only hostile.
constexpr int kDeepestLevel = 16;

// Worded to fit after "is " in a message. Whole, unsigned and fractional numbers share the default
// case.
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::discarded: return "nothing";
        default: return "a number";
    }
}

// Builds the dotted key shown in a problem: "Collections[0]" and "Data" give
// "Collections[0].Data", while an empty key gives just the name, without a leading dot.
std::string Member(const std::string& key, const std::string& name) { return key.empty() ? name : key + "." + name; }

// The first key of an item node whose value has a kind the program's item reader refuses.
std::string WrongItemKey(const Json& node) {
    // Null passes in this and the checks below, as does an absent key; only a value that is
    // present with another kind is named.
    for (const char* key : {"Tags", "Name", "Thumbnail", "ContentType", "UID"}) {
        const Json* value = FindKey(node, key);
        if (value && !value->is_null() && !value->is_string()) return std::string(key) + " is " + KindOf(*value) + ", not a text";
    }
    if (const Json* value = FindKey(node, "IsFree"); value && !value->is_null() && !value->is_boolean()) {
        return std::string("IsFree is ") + KindOf(*value) + ", not a boolean";
    }
    // A date may be text or a whole number here, so 1700000000 passes and 1.5 does not.
    if (const Json* value = FindKey(node, "UploadDate"); value && !value->is_null() && !value->is_string() && !value->is_number_integer()) {
        return std::string("UploadDate is ") + KindOf(*value) + ", not a text of whole seconds";
    }
    if (const Json* value = FindKey(node, "PositionInList"); value && !value->is_null() && !value->is_number_integer()) {
        return std::string("PositionInList is ") + KindOf(*value) + ", not a whole number";
    }
    // Reached when the item was refused although the keys tested above look right, so the caller
    // still has a reason to print.
    return "a key holds the wrong kind of value";
}

// The buffer holds exactly '#', six digits and the terminator; the mask keeps a larger value from
// needing more digits. 0xFF8000 becomes "#FF8000".
std::string Hex(std::uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
    return text;
}

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

// An empty key means the problem concerns the file as a whole. Returning void lets the void checks
// write "return Report(...)" to report and stop in one statement.
void ContentValidator::Report(const std::string& file, const std::string& key, std::string message) {
    _problems.push_back({file, key, std::move(message)});
}

// Each failure is reported here and returned as a discarded value, so callers test is_discarded()
// and add no report of their own.
ContentValidator::Json ContentValidator::ReadDocument(const std::string& file) {
    // Noted before the read is tried, so a missing or broken document also counts as read and the
    // final sweep does not report it a second time.
    _documentsRead.push_back(file);
    auto text = _folder.ReadText(file);
    if (!text) {
        Report(file, "", "missing");
        return Json(Json::value_t::discarded);
    }
    // Tested on the raw text, before the parser builds anything from it.
    if (!NestingAccepted(*text)) {
        Report(file, "", "nested deeper than " + std::to_string(wobblo::DocumentLimits::MaxDepth) +
                             " levels, which the program refuses: not read further");
        return Json(Json::value_t::discarded);
    }
    try {
        return Json::parse(*text);
    } catch (const Json::exception& error) {
        Report(file, "", std::string("not JSON: ") + error.what());
        return Json(Json::value_t::discarded);
    }
}

std::vector<ContentProblem> ContentValidator::Run() {
    _problems.clear();
    _documentsRead.clear();
    _uids.clear();
    _pictures.clear();
    std::error_code error;
    // The error_code form returns false for a path that is missing or cannot be examined, instead
    // of throwing.
    if (!fs::is_directory(_folder.Root(), error)) {
        Report(_folder.Root().string(), "", "is not a folder");
        return _problems;
    }
    // The order matters: CheckOtherDocuments skips whatever the first two checks have read, so it
    // has to come last.
    CheckVersion();
    CheckMainConfig();
    CheckOtherDocuments();
    // Decoded pixels are needed only while the checks run; dropping them here keeps the validator
    // from holding the images afterwards.
    _pictures.clear();
    return _problems;
}

void ContentValidator::CheckVersion() {
    const std::string file = ContentPaths::VersionFile;
    Json version = ReadDocument(file);
    if (version.is_discarded()) return;
    if (!version.is_object()) return Report(file, "", std::string("is ") + KindOf(version) + ", not an object");
    auto ver = version.find("ver");
    if (ver == version.end()) return Report(file, "ver", "missing: the program tells content changes by this number");
    if (!ver->is_number()) return Report(file, "ver", std::string("is ") + KindOf(*ver) + ", not a number");
    // Read as a double so that it can be compared with the largest float: 1e39 is a valid double
    // but lies above that limit and is reported. Fractions such as 1.5 are accepted.
    double value = ver->get<double>();
    // A fresh install holds version 0, so content at 0 would never be fetched.
    if (!(value > 0) || value > std::numeric_limits<float>::max()) Report(file, "ver", "must be a number above 0");
    // The md5 is optional and only its kind is checked; it is not compared with any file.
    if (auto md5 = version.find("md5"); md5 != version.end() && !md5->is_string()) {
        Report(file, "md5", std::string("is ") + KindOf(*md5) + ", not a text");
    }
}

void ContentValidator::CheckMainConfig() {
    const std::string file = ContentPaths::MainConfig;
    Json config = ReadDocument(file);
    if (config.is_discarded()) return;
    if (!config.is_object()) return Report(file, "", std::string("is ") + KindOf(config) + ", not an object");
    if (!config.contains("ColoringBookData")) Report(file, "ColoringBookData", "missing: the program has no catalogue without it");
    for (auto member = config.begin(); member != config.end(); ++member) {
        // Each member has to name a data document, whatever its key. An empty result has already
        // been reported, so the loop moves on to the next member.
        std::string document = FileOf(file, member.key(), member.value(), "Data");
        if (document.empty()) continue;
        // The key alone picks the check: the exact name LocalizationData first, then any key
        // containing "Remote", and everything else is read as a catalogue.
        if (member.key() == "LocalizationData") CheckLocalization(document);
        else if (member.key().find("Remote") != std::string::npos) CheckRemoteSettings(document);
        else CheckCatalogue(document);
    }
}

// Turns an address from a document into a path relative to the folder. The tests run from the
// value's kind to the file's existence and stop at the first failure, so one bad address gives one
// report; the empty string returned then tells the caller to go no further.
std::string ContentValidator::FileOf(const std::string& file, const std::string& key, const Json& value, const char* kind) {
    if (!value.is_string()) {
        Report(file, key, std::string("is ") + KindOf(value) + ", not an address");
        return {};
    }
    const std::string url = value.get<std::string>();
    auto path = ContentFolder::PathOfUrl(url);
    if (!path) {
        Report(file, key, "\"" + url + "\" is not an address on the content server ({{origin}}/PATH or https://HOST/PATH)");
        return {};
    }
    const FileUrlResult parts = ClassifyFileUrl(url);
    if (!parts) {
        Report(file, key, "\"" + url + "\" names a file without an extension, which the program cannot fetch");
        return {};
    }
    // A null kind would accept any file type. Otherwise the type derived from the address must
    // match what the key calls for, so a picture named where a document belongs is caught before
    // it is opened.
    if (kind && KindName(parts->kind) != kind) {
        Report(file, key, "\"" + url + "\" is fetched as " + KindName(parts->kind) + " by the program, not as " + kind +
                              " (it goes by the extension)");
        return {};
    }
    if (!_folder.Exists(*path)) {
        Report(file, key, "names " + *path + ", which the folder does not have");
        return {};
    }
    return *path;
}

// True only when the picture is decoded and held in _pictures. The pixel checks dereference that
// entry without testing it, so they may run only after this has returned true for the same path.
bool ContentValidator::CheckPicture(const std::string& file, const std::string& key, const Json& value) {
    std::string path = FileOf(file, key, value, "Image");
    if (path.empty()) return false;
    // The new entry starts out null and stays so if reading or decoding fails. The failure is thus
    // remembered: another key naming the same file gets its own report, but the file is not
    // decoded again.
    auto [entry, fresh] = _pictures.try_emplace(path);
    if (fresh) {
        auto bytes = engine::AtomicFile::Read(_folder.Root() / path);
        if (bytes) entry->second = engine::ImageCodec::Decode(*bytes);
    }
    if (!entry->second) Report(file, key, path + " does not decode as a PNG or JPEG picture");
    return entry->second != nullptr;
}

void ContentValidator::CheckSound(const std::string& file, const std::string& key, const Json& value) {
    // An empty entry is a language without this voice yet: the app stays silent there.
    if (value.is_string() && value.get<std::string>().empty()) return;
    std::string path = FileOf(file, key, value, "Audio");
    if (path.empty()) return;
    // AudioProblem yields a text only when something is wrong; the path is put in front because
    // the key alone does not tell which file it was.
    if (auto problem = AudioProblem(_folder.Root() / path)) Report(file, key, path + ": " + *problem);
}

void ContentValidator::CheckCatalogue(const std::string& file) {
    Json catalogue = ReadDocument(file);
    if (catalogue.is_discarded()) return;
    if (!catalogue.is_object()) return Report(file, "", std::string("is ") + KindOf(catalogue) + ", not an object");
    const Json* roots = FindKey(catalogue, "Collections");
    if (!roots) return Report(file, "Collections", "missing: the catalogue is empty");
    if (!roots->is_array()) return Report(file, "Collections", std::string("is ") + KindOf(*roots) + ", not an array");
    // Reported without returning, since CheckNodes finds nothing to do in an empty array.
    if (roots->empty()) Report(file, "Collections", "is empty: the program shows no pages and its start fails");
    CheckNodes(file, *roots, "Collections", 1);
}

// Walks one level of the catalogue and calls itself for a category's children. The key grows on
// the way down, as in "Collections[0].CategoryData[2]", so a problem can be traced to its node.
void ContentValidator::CheckNodes(const std::string& file, const Json& nodes, const std::string& key, int depth) {
    // The roots are level 1, so level 16 is still read and level 17 is reported and left alone.
    if (depth > kDeepestLevel) return Report(file, key, "categories nested more than " + std::to_string(kDeepestLevel) + " deep");
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Json& node = nodes[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!node.is_object() || node.empty()) {
            Report(file, at, std::string("is ") + (node.empty() && node.is_object() ? "an empty object" : KindOf(node)) +
                                 ", which the program skips");
            continue;
        }
        const Json* data = FindKey(node, "Data");
        // An object under Data marks a page. With Data absent or of another kind, the node is
        // tried as a category instead.
        if (data && data->is_object()) {
            if (Item::FromJson(node)) CheckItem(file, node, at);
            else Report(file, at, "is not a page the program reads: " + WrongItemKey(node));
            continue;
        }
        auto category = Category::FromJson(node);
        if (!category) {
            Report(file, at, "is neither a page nor a category the program reads (Name and Thumbnail must be texts, "
                             "CategoryData an array)");
            continue;
        }
        if (category->Name.empty()) Report(file, Member(at, "Name"), "is empty: the tile would have no title");
        CheckPicture(file, Member(at, "Thumbnail"), category->Thumbnail);
        // Chosen for the message only: it names the key that holds the children, with an absent or
        // null CategoryData falling back to Data. The children themselves come from the parsed
        // category.
        const char* childrenKey = FindKey(node, "CategoryData") && !FindKey(node, "CategoryData")->is_null() ? "CategoryData" : "Data";
        if (!category->HasChildren()) Report(file, at, "category " + category->Name + " has no pages");
        else CheckNodes(file, category->CategoryData, Member(at, childrenKey), depth + 1);
    }
}

// The caller must have seen Item::FromJson succeed on this node, because the result is
// dereferenced here without a test.
void ContentValidator::CheckItem(const std::string& file, const Json& node, const std::string& key) {
    Item item = *Item::FromJson(node);
    if (item.Name.empty()) Report(file, Member(key, "Name"), "is empty: the tile would have no title");
    CheckPicture(file, Member(key, "Thumbnail"), item.Thumbnail);
    // UIDs are compared across all catalogues of a run. The first holder of a UID stays in the
    // map, so a third use is also reported against the first.
    if (item.UID.empty()) {
        Report(file, Member(key, "UID"), "is empty: favourites and saved pictures are kept by it");
    } else if (auto [first, added] = _uids.try_emplace(item.UID, key); !added) {
        Report(file, Member(key, "UID"), "\"" + item.UID + "\" is already the UID of " + first->second);
    }
    // The test for empty is needed because all_of is true for an empty text.
    if (item.UploadDate.empty() || !std::all_of(item.UploadDate.begin(), item.UploadDate.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Report(file, Member(key, "UploadDate"), "\"" + item.UploadDate + "\" is not whole seconds since 1970");
    }

    const std::string data = Member(key, "Data");
    auto text = [&](const char* name) -> const Json* {
        auto it = item.Data.find(name);
        return it == item.Data.end() ? nullptr : &*it;
    };
    const Json* outline = text("Outline");
    const Json* region = text("Region");
    // Only these types are faulted for having neither picture. For other types an Outline or
    // Region that is present is still checked below.
    const bool page = item.ContentType == "ColoringBook" || item.ContentType == "Neon" || item.ContentType == "Selfie";
    if (page && !outline && !region) Report(file, data, "a colouring page needs an Outline or a Region picture");
    bool outlineDecodes = outline && CheckPicture(file, Member(data, "Outline"), *outline);
    bool regionDecodes = region && CheckPicture(file, Member(data, "Region"), *region);
    // PathOfUrl can be dereferenced here because CheckPicture returned true, which it does only
    // after FileOf resolved the same address.
    const std::string outlinePath = outlineDecodes ? *ContentFolder::PathOfUrl(outline->get<std::string>()) : "";
    const std::string regionPath = regionDecodes ? *ContentFolder::PathOfUrl(region->get<std::string>()) : "";
    // Items may share pictures, and the pixel checks are slow and would repeat the same reports,
    // so each pair is examined once. The outline is part of the pair: the same region under
    // another outline is compared again. A region that did not decode is not recorded.
    const bool firstWithThesePictures = regionDecodes && _pagesChecked.emplace(outlinePath, regionPath).second;
    if (firstWithThesePictures) CheckRegionColors(file, Member(data, "Region"), regionPath);
    if (firstWithThesePictures && outlineDecodes) CheckPage(file, data, outlinePath, regionPath);
    if (const Json* image = text("AppImage")) CheckPicture(file, Member(data, "AppImage"), *image);
    if (item.ContentType == "OtherApp") CheckOtherApp(file, data, item.Data);
}

void ContentValidator::CheckOtherApp(const std::string& file, const std::string& key, const Json& data) {
    if (!data.contains("AppImage")) Report(file, key, "an other app needs an AppImage: its tile would be blank");
    // Absent, not a text and empty are handled alike, and the return keeps the address test below
    // from running on them.
    auto link = data.find("GooglePlayLink");
    if (link == data.end() || !link->is_string() || link->get<std::string>().empty()) {
        return Report(file, Member(key, "GooglePlayLink"), "missing: a tap on the app would do nothing");
    }
    const std::string url = link->get<std::string>();
    if (!engine::IsOpenableUrl(url) || url.find("id=") == std::string::npos) {
        Report(file, Member(key, "GooglePlayLink"), "\"" + url + "\" is not a store page the program opens (an https, http or market address with id=PACKAGE)");
    }
}

// Compares the areas enclosed by the outline with the colours of the region image: each outline
// area should hold one colour, and two tappable areas should not share one. Both pictures must
// already be decoded in _pictures.
void ContentValidator::CheckPage(const std::string& file, const std::string& key, const std::string& outlinePath,
                                 const std::string& regionPath) {
    const engine::Texture& outline = *_pictures[outlinePath];
    const engine::Texture& region = *_pictures[regionPath];
    const int width = outline.GetWidth(), height = outline.GetHeight();
    // The comparison pairs pixels by position, so it has no meaning when the sizes differ, and
    // reading the region at the outline's coordinates could leave the image.
    if (region.GetWidth() != width || region.GetHeight() != height) {
        return Report(file, Member(key, "Region"), regionPath + " is " + std::to_string(region.GetWidth()) + "x" +
                                                     std::to_string(region.GetHeight()) + ", its outline " + std::to_string(width) +
                                                     "x" + std::to_string(height));
    }
    // Only the outline's alpha is kept, since that is what separates line from area; its colours
    // play no part.
    AlphaMask lines{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lines.Alpha[static_cast<std::size_t>(y) * width + x] = outline.PixelAt(x, y)[3];
    if (std::all_of(lines.Alpha.begin(), lines.Alpha.end(), [](std::uint8_t a) { return a == 255; })) {
        return Report(file, Member(key, "Outline"), outlinePath + " has no transparent pixel: laid over the paint, it would hide it");
    }
    // Label 0 is line, and areas are numbered from 1 to Count.
    RegionLabels areas = LabelRegions(lines);
    // A detail too small to tap (a speck, a button's hole) may share its neighbour's region: a tap
    // beside it colours it too. Two areas a child can tap never share one.
    const std::vector<std::size_t> areaPixels = RegionAreas(areas);
    // The limit depends on the picture's size, so both pictures having the same size also gives
    // them the same limit.
    const std::size_t tappable = SmallestTappableArea(width, height);
    auto canTap = [&](int area) { return areaPixels[static_cast<std::size_t>(area)] >= tappable; };

    // Per area of the outline: the region colour found in it first and where; per colour, its area.
    const std::uint32_t none = 0xFFFFFFFFu;
    // One slot more than there are areas, so a label is used directly as the index and slot 0
    // stays idle. The value for "none yet" cannot be mistaken for a colour, because packed colours
    // fill only the low 24 bits.
    std::vector<std::uint32_t> colorOf(static_cast<std::size_t>(areas.Count) + 1, none);
    std::vector<std::size_t> firstPixel(static_cast<std::size_t>(areas.Count) + 1, 0);
    std::unordered_map<std::uint32_t, int> areaOf;
    int reports = 0;
    // Counts each finding but passes on only the first five; the count is used at the end. With
    // eight findings, five are listed and the closing line says "and 3 more".
    auto report = [&](std::string message) {
        if (++reports <= kAreaReportsPerPage) Report(file, Member(key, "Region"), regionPath + ": " + std::move(message));
    };
    for (std::size_t at = 0; at < areas.Labels.size(); ++at) {
        int area = areas.Labels[at];
        if (area == 0) continue;
        // Pixels are stored row by row: in a picture 100 wide, index 250 is x 50, y 2.
        int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
        // Stored one higher than the index so that 0 can mean "not seen yet", even for an area
        // that starts at pixel 0. Readers take the 1 off again.
        if (firstPixel[area] == 0) firstPixel[area] = at + 1;
        const std::uint8_t* p = region.PixelAt(x, y);
        // What the program's region reader takes for line: transparent or near black.
        if (p[3] < 128 || std::max({p[0], p[1], p[2]}) < kLineBelow) continue;
        std::uint32_t color = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        std::uint32_t& mine = colorOf[area];
        if (mine == none) {
            mine = color;
            // The first area to show a colour becomes its owner. A later area that starts with the
            // same colour finds that owner and is compared with it.
            auto [other, added] = areaOf.try_emplace(color, area);
            if (!added && other->second != area) {
                if (canTap(area) && canTap(other->second)) {
                    std::size_t there = firstPixel[other->second] - 1;
                    report("one region (" + Hex(color) + ") covers two areas of the outline, at " + At(x, y) + " and " +
                           At(static_cast<int>(there % width), static_cast<int>(there / width)));
                } else if (canTap(area)) {
                    // The owner so far is too small to tap, so sharing with it is allowed.
                    // Ownership passes to the tappable area; otherwise a second tappable area of
                    // this colour would be compared with the speck and go unnoticed.
                    other->second = area;
                }
            }
        } else if (mine != color) {
            report("the outline's area at " + At(x, y) + " holds two regions, " + Hex(mine) + " and " + Hex(color));
            // Carrying on with the new colour gives a report per change rather than per pixel: a
            // run of red, red, blue, blue is reported once.
            mine = color;
        }
    }
    for (int area = 1; area <= areas.Count; ++area) {
        // An area keeps "none" when the region image has nothing but transparent or near-black
        // pixels under it. Size is not considered here, so a speck is reported too.
        if (colorOf[area] != none) continue;
        std::size_t at = firstPixel[area] - 1;
        report("the outline's area at " + At(static_cast<int>(at % width), static_cast<int>(at / width)) + " has no region");
    }
    if (reports > kAreaReportsPerPage) {
        Report(file, Member(key, "Region"), regionPath + ": and " + std::to_string(reports - kAreaReportsPerPage) + " more");
    }
}

// Needs only the region image, so it also runs for a page whose outline is absent or does not
// decode. It hands its size limit on to CheckRegionSizes, which looks at the colours bright enough
// to count.
void ContentValidator::CheckRegionColors(const std::string& file, const std::string& key, const std::string& regionPath) {
    const engine::Texture& region = *_pictures[regionPath];
    // The program reads a colour with no channel above 63 as line. Near-black is meant as line; a
    // dark colour over a whole area (a neon page's start picture) is an area lost.
    std::unordered_map<std::uint32_t, std::size_t> dark;
    for (int y = 0; y < region.GetHeight(); ++y)
        for (int x = 0; x < region.GetWidth(); ++x) {
            const std::uint8_t* p = region.PixelAt(x, y);
            const int brightest = std::max({p[0], p[1], p[2]});
            if (p[3] >= 128 && brightest >= kDarkestAreaColor && brightest < kLineBelow) {
                // Pixels are summed by exact colour wherever they lie, so separate patches of one
                // dark colour count as a single area.
                ++dark[(std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]];
            }
        }
    const std::size_t smallest = SmallestTappableArea(region.GetWidth(), region.GetHeight());
    CheckRegionSizes(file, key, regionPath, smallest);
    int lost = 0;
    std::uint32_t example = 0;
    for (const auto& [color, pixels] : dark) {
        // A dark colour on only a few pixels is no area a child could tap, so it is not counted as
        // lost.
        if (pixels < smallest) continue;
        // The map has no fixed order, so the lowest colour value is taken as the example, which
        // keeps the message the same from run to run.
        if (++lost == 1 || color < example) example = color;
    }
    if (lost > 0) {
        Report(file, key, regionPath + ": " + std::to_string(lost) + (lost == 1 ? " area is" : " areas are") + " so dark (" + Hex(example) +
                              ") that the program takes " + (lost == 1 ? "it" : "them") + " for line; keep a channel at 64 or above");
    }
}

void ContentValidator::CheckRegionSizes(const std::string& file, const std::string& key, const std::string& regionPath,
                                        std::size_t smallest) {
    const engine::Texture& region = *_pictures[regionPath];
    std::unordered_map<std::uint32_t, std::size_t> pixelsOf;
    std::unordered_map<std::uint32_t, std::size_t> firstOf;
    for (int y = 0; y < region.GetHeight(); ++y)
        for (int x = 0; x < region.GetWidth(); ++x) {
            const std::uint8_t* p = region.PixelAt(x, y);
            if (p[3] < 128 || std::max({p[0], p[1], p[2]}) < kLineBelow) continue;
            const std::uint32_t color = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            // The scan goes row by row, so the pixel remembered for a colour is its topmost one,
            // and the leftmost within that row.
            if (++pixelsOf[color] == 1) firstOf[color] = static_cast<std::size_t>(y) * region.GetWidth() + x;
        }
    // No return here: a page with a single area that is also too small gets both reports.
    if (pixelsOf.size() < 2) {
        Report(file, key, regionPath + ": " + std::to_string(pixelsOf.size()) + (pixelsOf.size() == 1 ? " area" : " areas") +
                              ", a page needs at least two areas a child can colour");
    }
    std::vector<std::size_t> small;
    for (const auto& [color, pixels] : pixelsOf) {
        if (pixels < smallest) small.push_back(firstOf[color]);
    }
    if (small.empty()) return;
    // Puts the positions in reading order, top to bottom, since the map yields them in no
    // particular order. The first five named are then the same on each run.
    std::sort(small.begin(), small.end());
    std::string where;
    for (std::size_t i = 0; i < small.size() && i < static_cast<std::size_t>(kAreaReportsPerPage); ++i) {
        where += (i ? ", " : "") + At(static_cast<int>(small[i] % region.GetWidth()), static_cast<int>(small[i] / region.GetWidth()));
    }
    if (small.size() > static_cast<std::size_t>(kAreaReportsPerPage)) where += ", ...";
    Report(file, key, regionPath + ": " + std::to_string(small.size()) + (small.size() == 1 ? " area is" : " areas are") +
                          " too small to tap (fewer than " + std::to_string(smallest) + " pixels), at " + where);
}

void ContentValidator::CheckLocalization(const std::string& file) {
    Json table = ReadDocument(file);
    if (table.is_discarded()) return;
    if (!table.is_object()) return Report(file, "", std::string("is ") + KindOf(table) + ", not an object");
    // Stays 0 when the language list is unusable, which turns off the comparison of entry counts
    // below; otherwise each tag would be reported for that one mistake.
    std::size_t languages = 0;
    auto names = table.find("Languages");
    if (names == table.end() || !names->is_array() || names->empty()) {
        Report(file, "Languages", "must be a list of language names");
    } else {
        languages = names->size();
        std::set<std::string> seen;
        for (std::size_t i = 0; i < names->size(); ++i) {
            const Json& name = (*names)[i];
            std::string at = "Languages[" + std::to_string(i) + "]";
            if (!name.is_string() || name.get<std::string>().empty()) Report(file, at, "must be a language name");
            else if (!seen.insert(name.get<std::string>()).second) Report(file, at, name.get<std::string>() + " is listed twice");
        }
    }
    // Either table may be absent. Both have the same shape, a list per tag with one entry per
    // language, and only the audio table's entries are followed to files.
    for (const char* bindings : {"LocalizationTextBindings", "LocalizationAudioBindings"}) {
        auto it = table.find(bindings);
        if (it == table.end()) continue;
        if (!it->is_object()) {
            Report(file, bindings, std::string("is ") + KindOf(*it) + ", not an object of tags");
            continue;
        }
        const bool audio = std::string_view(bindings) == "LocalizationAudioBindings";
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const std::string at = std::string(bindings) + "." + entry.key();
            if (!entry->is_array()) {
                Report(file, at, std::string("is ") + KindOf(*entry) + ", not a list with one entry per language");
                continue;
            }
            // A wrong count does not end the check of this tag; the entries that are there are
            // still examined one by one.
            if (languages > 0 && entry->size() != languages) {
                Report(file, at, "has " + std::to_string(entry->size()) + " entries for " + std::to_string(languages) + " languages");
            }
            for (std::size_t i = 0; i < entry->size(); ++i) {
                const Json& value = (*entry)[i];
                const std::string each = at + "[" + std::to_string(i) + "]";
                if (!value.is_string()) Report(file, each, std::string("is ") + KindOf(value) + ", not a text");
                // A language without voice-over has no address: the app stays silent in it.
                else if (audio && !value.get<std::string>().empty()) CheckSound(file, each, value);
            }
        }
    }
}

void ContentValidator::CheckRemoteSettings(const std::string& file) {
    Json settings = ReadDocument(file);
    if (settings.is_discarded()) return;
    if (!settings.is_object()) return Report(file, "", std::string("is ") + KindOf(settings) + ", not an object of settings");
    for (auto entry = settings.begin(); entry != settings.end(); ++entry) {
        // Only arrays and null are refused; names and values of settings are not judged.
        if (entry->is_array() || entry->is_null()) {
            Report(file, entry.key(), std::string("is ") + KindOf(*entry) + ": a setting is a text, a number, a boolean or an object");
        }
    }
}

void ContentValidator::CheckOtherDocuments() {
    std::error_code error;
    std::vector<std::string> files;
    // Stops quietly at the first error in walking the folder; the files found up to then are still
    // checked.
    for (auto it = fs::recursive_directory_iterator(_folder.Root(), error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json") {
            // Relative and with forward slashes on every platform, so the names can be compared
            // with those in _documentsRead.
            files.push_back(fs::relative(it->path(), _folder.Root()).generic_string());
        }
    }
    // Directory order is unspecified; sorting gives the reports a stable order.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        if (std::find(_documentsRead.begin(), _documentsRead.end(), file) != _documentsRead.end()) continue;
        // For most files left over, this read is the whole check: it reports text that is nested
        // too deeply or is not JSON.
        Json document = ReadDocument(file);
        if (document.is_discarded()) continue;
        // Remote settings are read by their own name rather than through the main configuration.
        if (file.find("Remote") != std::string::npos) {
            // CheckRemoteSettings reads the file again and notes it again, so the entry just added
            // is taken back to keep the list free of duplicates.
            _documentsRead.pop_back();
            CheckRemoteSettings(file);
        }
    }
}

}  // namespace wobblo::content
