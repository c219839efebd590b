/*
 * Helpers for tests that work with files: Drawing and WriteFile put input into a folder such as a
 * TempFolder, and FilesBelow, ReadFile and ReadPixels turn what lies on disk into plain values to
 * compare. These readers answer a missing file or folder with an empty result instead of an
 * exception.
 */
#pragma once

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace wobblo::content::testing {

// A folder of its own for one test, removed with it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblo-authoring-XXXXXX").string();
        // mkdtemp fills in the X's in place. When it fails the path stays empty, and the
        // destructor then removes nothing.
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        // Errors are dropped here, since an exception leaving a destructor would end the whole
        // test program.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& relative) const { return _path / relative; }

private:
    std::filesystem::path _path;
};

// A drawing made with cairo, as a content maker's PNG: paper colour (or transparent) and black
// strokes drawn by `draw`.
inline std::filesystem::path Drawing(const std::filesystem::path& path, int width, int height, bool transparent,
                                     const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB surface starts fully transparent, so leaving out the paint is enough.
    if (!transparent) {
        cairo_set_source_rgb(cr, 0.98, 0.97, 0.93);
        cairo_paint(cr);
    }
    // Set before `draw`, so a callback can stroke at once or choose another colour.
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return path;
}

inline std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder));
    }
    // Directory order is unspecified; sorting makes two lists comparable.
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Pixels of a PNG as cairo reads them (premultiplied ARGB), or an empty list.
struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Values;
    // Rows lie one after another: with Width 4, At(1, 2) is Values[9]. The coordinates are not
    // checked against the size.
    std::uint32_t At(int x, int y) const { return Values[static_cast<std::size_t>(y) * Width + x]; }
};

inline Pixels ReadPixels(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Pixels pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        pixels.Width = cairo_image_surface_get_width(surface);
        pixels.Height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < pixels.Height; ++y) {
            // A row in memory can be longer than its pixels, so each one starts at y * stride and
            // only Width values are copied.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            pixels.Values.insert(pixels.Values.end(), row, row + pixels.Width);
        }
    }
    // Also needed after a failed read, where cairo returns an error surface and not null.
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace wobblo::content::testing
