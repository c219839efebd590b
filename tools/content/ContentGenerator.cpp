/*
 * Builds a sample content folder: it draws the pages, writes their pictures, and then writes the
 * JSON documents that point to them. Run prepares the folders, calls WritePage for each page, adds
 * the sounds, advertisements and pictures of other apps, and ends with WriteDocuments. Pictures
 * and documents are tied together only by file names built from page and category ids, so both
 * sides must use the same endings. Each step returns an error text or none, and the first error
 * stops the run.
 */
#include "tools/content/ContentGenerator.hpp"

#include "engine/encoding/Digest.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "tools/content/SampleAudio.hpp"
#include "tools/content/HouseAds.hpp"
#include "tools/content/OtherApps.hpp"
#include "tools/content/SampleTexts.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <system_error>

namespace wobblo::content {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Areas smaller than this are where lines meet at a sharp angle, not something to colour.
constexpr std::size_t kMinArea = 64;
constexpr double kLineWidth = 12;
// Also the width of the category tiles and the size of the heart icon.
constexpr int kThumbnailWidth = 256;
constexpr Rgb kWhite{255, 255, 255};

// Soft, cheerful crayon colours for the category tiles.
constexpr std::array<Rgb, 10> kCrayons = {{{255, 214, 102}, {255, 153, 153}, {140, 205, 255}, {160, 225, 140},
                                           {205, 170, 255}, {255, 180, 110}, {120, 215, 205}, {250, 170, 210},
                                           {255, 235, 150}, {180, 200, 255}}};
constexpr Rgb kSky{226, 243, 255};

// The cairo destroy function travels with the pointer, so a surface is released on each way out of
// a function.
SurfacePtr MakeSurface(cairo_format_t format, int width, int height) {
    return {cairo_image_surface_create(format, width, height), cairo_surface_destroy};
}

// The names the catalogue uses for the kinds; a kind without its own case counts as a colouring
// book.
std::string ContentType(PageKind kind) {
    switch (kind) {
        case PageKind::Neon: return "Neon";
        case PageKind::Selfie: return "Selfie";
        default: return "ColoringBook";
    }
}

std::optional<std::string> WriteText(const fs::path& path, const std::string& text) {
    if (!engine::AtomicFile::Write(path, std::string_view(text))) return "cannot write " + path.string();
    return std::nullopt;
}

std::optional<std::string> WriteImage(cairo_surface_t* surface, const fs::path& path) {
    if (!WritePng(surface, path)) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

// The order matters: the mask can only be taken once the page is drawn, and each later step works
// on the labels the one before it left. Labels and line art are returned together because ColorIn
// needs both.
RenderedPage RenderPage(const SamplePage& page) {
    RenderedPage rendered{std::make_unique<LineArt>(page.Width, page.Height, kLineWidth), {}};
    page.Draw(*rendered.Art);
    AlphaMask coverage = rendered.Art->Coverage();
    rendered.Labels = LabelRegions(coverage);
    AbsorbSmallRegions(rendered.Labels, coverage, kMinArea);
    GrowIntoSoftEdges(rendered.Labels, coverage);
    SealLines(rendered.Labels, coverage);
    rendered.Art->Blacken(coverage);
    return rendered;
}

SurfacePtr PaintRegions(const RegionLabels& labels, const std::vector<Rgb>& colors) {
    SurfacePtr surface = MakeSurface(CAIRO_FORMAT_RGB24, labels.Width, labels.Height);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without them it may work with outdated contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < labels.Height; ++y) {
        // The stride is in bytes and may be larger than the width times four, so each row is found
        // from the byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < labels.Width; ++x) {
            int label = labels.At(x, y);
            // Label 1 takes the first colour, so `colors` needs at least as many entries as there
            // are labels. Label 0 is line and gets the default colour.
            Rgb c = label == 0 ? Rgb{} : colors[static_cast<std::size_t>(label - 1)];
            // An RGB24 pixel is a 32-bit number with red above green above blue: 255, 214, 102
            // becomes 0xFFFFD666.
            row[x] = 0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The picture is stretched to the given size whatever its own proportions, so the caller has to
// pass a height that fits. The background shows wherever the picture is transparent.
SurfacePtr Flatten(cairo_surface_t* picture, int width, int height, Rgb background) {
    SurfacePtr surface = MakeSurface(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, background.R / 255.0, background.G / 255.0, background.B / 255.0);
    cairo_paint(cr);
    // Has to come before the source is set, because cairo fixes a source to the scale in force at
    // that moment. A picture 1024 wide drawn 256 wide is scaled by 0.25.
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(picture),
                static_cast<double>(height) / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the current source, so it can only be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

SurfacePtr ColorIn(const RenderedPage& page) {
    std::vector<Rgb> colors;
    for (int label = 1; label <= page.Labels.Count; ++label) {
        // The first area gets the sky colour and the others go round the ten crayons: label 2
        // takes crayon 0, label 11 crayon 9, and label 12 crayon 0 again.
        colors.push_back(label == 1 ? kSky : kCrayons[static_cast<std::size_t>(label - 2) % kCrayons.size()]);
    }
    SurfacePtr surface = PaintRegions(page.Labels, colors);
    cairo_t* cr = cairo_create(surface.get());
    // The line art goes over the finished colours, so its strokes lie on top of the borders
    // between areas.
    cairo_set_source_surface(cr, page.Art->Surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// All measures are shares of the size, so the heart looks the same at any scale; at 256 the
// outline is 12.8 pixels wide. The ground stays transparent.
SurfacePtr HeartIcon(int size) {
    SurfacePtr surface = MakeSurface(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface.get());
    double s = size;
    Heart(cr, s / 2, s * 0.54, s * 0.82);
    cairo_set_source_rgb(cr, 1.0, 0.42, 0.55);
    // Keeps the path, so that the outline below follows the same heart; the stroke then clears it
    // before the highlight is drawn.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    Ellipse(cr, s * 0.33, s * 0.38, s * 0.08, s * 0.05, -40);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

ContentGenerator::ContentGenerator(fs::path folder, Options options)
    : _folder(std::move(folder)), _options(std::move(options)) {}

// Puts the slash in itself, so relative paths must come without a leading one.
std::string ContentGenerator::Url(const std::string& relativePath) const {
    return _options.OriginToken + "/" + relativePath;
}

std::optional<std::string> ContentGenerator::Run() {
    std::error_code error;
    // Pictures of pages that left the book must not linger, so the generated folders start empty.
    for (const char* folder : {ContentPaths::Pages, ContentPaths::Thumbnails, ContentPaths::Categories, ContentPaths::Icons}) {
        fs::remove_all(_folder / folder, error);
        fs::create_directories(_folder / folder, error);
        if (error) return "cannot create " + (_folder / folder).string() + ": " + error.message();
    }
    fs::create_directories(_folder / fs::path(ContentPaths::VersionFile).parent_path(), error);
    if (error) return "cannot create the document folder: " + error.message();

    for (const SamplePage& page : SampleBook::Pages()) {
        if (auto failure = WritePage(page)) return failure;
    }
    if (auto failure = SampleAudio::WriteVoiceOver(_folder / ContentPaths::Audio)) return failure;
    if (auto failure = WriteHouseAds(_folder, _options.OriginToken)) return failure;
    if (auto failure = WriteOtherAppPictures(_folder)) return failure;
    // Comes last, so a failure in an earlier step returns before the catalogue and the version
    // file are written.
    return WriteDocuments();
}

std::optional<std::string> ContentGenerator::WritePage(const SamplePage& page) {
    RenderedPage rendered = RenderPage(page);
    // Checked before any picture of the page is written. Too few areas means that some ran
    // together, for instance through a gap in a line.
    if (rendered.Labels.Count < page.MinAreas) {
        return page.Id + ": " + std::to_string(rendered.Labels.Count) + " areas, expected at least " +
               std::to_string(page.MinAreas);
    }
    if (!AreasAreSeparated(rendered.Labels)) return page.Id + ": two areas touch without a line between them";

    fs::path pages = _folder / ContentPaths::Pages;
    // Neon pages have no outline and selfie pages no region picture, while the others get both.
    // The Data entries in WriteDocuments follow the same two conditions and have to change along
    // with these.
    if (page.Kind != PageKind::Neon) {
        if (auto failure = WriteImage(rendered.Art->Surface(), pages / (page.Id + "_outline.png"))) return failure;
    }
    ColorScheme scheme = page.Kind == PageKind::Neon ? ColorScheme::Dark : ColorScheme::Bright;
    SurfacePtr regions = PaintRegions(rendered.Labels, DistinctColors(rendered.Labels.Count, scheme));
    if (page.Kind != PageKind::Selfie) {
        if (auto failure = WriteImage(regions.get(), pages / (page.Id + "_region.png"))) return failure;
    }

    // A tile shows what the child will get: the lines on white, or the glowing start picture.
    int thumbnailHeight = kThumbnailWidth * page.Height / page.Width;
    cairo_surface_t* tile = page.Kind == PageKind::Neon ? regions.get() : rendered.Art->Surface();
    SurfacePtr thumbnail = Flatten(tile, kThumbnailWidth, thumbnailHeight, kWhite);
    if (auto failure = WriteImage(thumbnail.get(), _folder / ContentPaths::Thumbnails / (page.Id + ".png"))) return failure;

    for (const SampleCategory& category : SampleBook::Categories()) {
        // Looks at the category itself and its direct subcategories. One page may be the cover of
        // several of them, and each gets its own file named after its id.
        std::vector<const SampleCategory*> all = {&category};
        for (const SampleCategory& sub : category.SubCategories) all.push_back(&sub);
        for (const SampleCategory* each : all) {
            if (each->CoverPage != page.Id) continue;
            // The cover is put together at full size and shrunk afterwards, so lines and colours
            // are scaled together. For a neon page the region picture already is the cover.
            SurfacePtr cover = page.Kind == PageKind::Neon ? Flatten(regions.get(), page.Width, page.Height, kWhite)
                                                           : ColorIn(rendered);
            SurfacePtr small = Flatten(cover.get(), kThumbnailWidth, thumbnailHeight, kWhite);
            if (auto failure = WriteImage(small.get(), _folder / ContentPaths::Categories / (each->Id + ".png"))) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ContentGenerator::WriteDocuments() {
    std::string pages = std::string(ContentPaths::Pages) + "/";
    auto item = [&](const SamplePage& page, int position) {
        Json data = Json::object();
        if (page.Kind != PageKind::Neon) data["Outline"] = Url(pages + page.Id + "_outline.png");
        if (page.Kind != PageKind::Selfie) data["Region"] = Url(pages + page.Id + "_region.png");
        // Dates are counted back from the given Now, not from the clock, so the same options give
        // the same dates. An age of 2 days lies 172800 seconds earlier.
        auto uploaded = _options.Now - static_cast<std::int64_t>(page.AgeDays * 86400);
        return Json{{"Tags", page.Tags},
                    {"Name", page.Name},
                    {"Thumbnail", Url(std::string(ContentPaths::Thumbnails) + "/" + page.Id + ".png")},
                    {"IsFree", page.IsFree},
                    {"UploadDate", std::to_string(uploaded)},
                    {"ContentType", ContentType(page.Kind)},
                    {"UID", "wobblo.sample." + page.Id},
                    {"PositionInList", position},
                    {"Data", std::move(data)}};
    };
    // A std::function, because the lambda calls itself for subcategories and needs a name with a
    // declared type to do so.
    std::function<std::optional<Json>(const SampleCategory&)> category = [&](const SampleCategory& entry) -> std::optional<Json> {
        Json children = Json::array();
        for (const SampleCategory& sub : entry.SubCategories) {
            auto node = category(sub);
            if (!node) return std::nullopt;
            children.push_back(std::move(*node));
        }
        // Subcategories come first in the list but are not counted: after two of them, three pages
        // still get positions 1, 2 and 3.
        int position = 0;
        for (const std::string& id : entry.Pages) {
            const SamplePage* page = SampleBook::FindPage(id);
            // An unknown page id gives none, which passes up through each level and ends the run
            // with an error naming the top-level category.
            if (!page) return std::nullopt;
            children.push_back(item(*page, ++position));
        }
        return Json{{"Name", entry.Name},
                    {"Thumbnail", Url(std::string(ContentPaths::Categories) + "/" + entry.Id + ".png")},
                    {"CategoryData", std::move(children)}};
    };

    Json collections = Json::array();
    for (const SampleCategory& entry : SampleBook::Categories()) {
        auto node = category(entry);
        if (!node) return "category " + entry.Id + " names a page that does not exist";
        collections.push_back(std::move(*node));
    }
    std::string catalogue = Json{{"Collections", std::move(collections)}}.dump(2) + "\n";
    Json localizationDocument = SampleTexts::LocalizationDocument();
    // Filled in after the document is made, because the bindings are built from its own list of
    // languages.
    localizationDocument["LocalizationAudioBindings"] =
        SampleAudio::AudioBindings([this](const std::string& path) { return Url(path); }, ContentPaths::Audio,
                                   localizationDocument["Languages"].get<std::vector<std::string>>());
    std::string localization = localizationDocument.dump(2) + "\n";
    std::string otherApps =
        OtherAppsCatalogue([this](const std::string& path) { return Url(path); }, std::to_string(_options.Now)).dump(2) + "\n";
    std::string mainConfig = Json{{"LocalizationData", Url(ContentPaths::Localization)},
                                  {"ColoringBookData", Url(ContentPaths::Catalogue)},
                                  {OtherAppPaths::ConfigName, Url(OtherAppPaths::Catalogue)}}.dump(2) + "\n";

    SurfacePtr heart = HeartIcon(kThumbnailWidth);
    if (auto failure = WriteImage(heart.get(), _folder / ContentPaths::Icons / "favorites.png")) return failure;

    // The digest covers these four texts in this order, so changing the order changes it even when
    // the contents stay the same. The dates come from Now, so a new Now changes it too. The remote
    // settings are not part of it.
    std::string all = mainConfig + catalogue + localization + otherApps;
    auto digest = engine::Digest::Md5(std::span(reinterpret_cast<const std::uint8_t*>(all.data()), all.size()));
    // The version number is taken from the options as it is; only the digest follows the contents.
    std::string version = Json{{"ver", _options.Version}, {"md5", engine::Digest::ToHex(digest)}}.dump(2) + "\n";

    // The ad switches the remote settings may turn off; ad unit identifiers are the build's own.
    std::string remoteSettings = Json{{"show_adex_ads", true}, {"show_readadex_ads", true}}.dump(2) + "\n";

    // Pairs each path with a pointer to its text, so the documents are not copied. The texts are
    // all complete before the first is written, but a failed write leaves the files before it in
    // place.
    for (auto [path, text] : {std::pair{ContentPaths::Catalogue, &catalogue}, {ContentPaths::Localization, &localization},
                              {ContentPaths::MainConfig, &mainConfig}, {ContentPaths::VersionFile, &version},
                              {OtherAppPaths::Catalogue, &otherApps},
                              {ContentPaths::RemoteSettings, &remoteSettings}}) {
        if (auto failure = WriteText(_folder / path, *text)) return failure;
    }
    return std::nullopt;
}

}  // namespace wobblo::content
