#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/Texture.hpp"

namespace kit {

// What one entry of a page's log says happened. The letters are the bytes in the file.
enum class StepKind : std::uint8_t {
    // The page was opened (first time or again): its size and the wall-clock time. Undo starts over.
    Session = 'O',
    // A picture a later stroke paints or stamps with, named by a number within the log.
    Texture = 'T',
    // A stroke of any tool: a line, a fill (one point, the seed) or a stamp (one point).
    Stroke = 'S',
    Undo = 'U',
    Redo = 'R',
    Clear = 'C',
    // The page as it was before the oldest entry still kept: earlier entries merged into a picture.
    Base = 'P',
    // Written with each saved picture: how many entries came before it and a digest of the picture's
    // bytes, so a reader can tell which point of the log the picture on disk shows.
    Commit = 'K',
};

struct StrokePoint {
    float x = 0;
    float y = 0;
    // Since the stroke's first point.
    std::uint32_t ms = 0;
};

// One entry. Only the fields of its kind are meaningful; a plain record keeps the codec simple.
struct Step {
    StepKind kind = StepKind::Stroke;
    // Since the session began (Session: 0).
    std::uint32_t atMs = 0;

    // Stroke.
    std::string brush;
    bool regionLimited = false;
    std::uint8_t rgba[4] = {0, 0, 0, 255};
    float size = 0;
    // 0: none.
    std::uint32_t texture = 0;
    std::vector<StrokePoint> points;

    // Session.
    int width = 0;
    int height = 0;
    std::int64_t unixSeconds = 0;

    // Texture (id in `texture`) and Base: the picture, and its PNG once encoded or read.
    std::shared_ptr<const engine::Texture> picture;
    std::shared_ptr<const std::vector<std::uint8_t>> png;

    // Commit.
    std::uint64_t count = 0;
    std::uint64_t digest = 0;
};

using StepPtr = std::shared_ptr<const Step>;

// The log as the canvas hands it to a save: the entries so far, shared, never changed afterwards.
// The generation changes whenever entries are taken away or merged, which a writer must rewrite.
struct StrokeLogSnapshot {
    std::uint64_t generation = 0;
    std::vector<StepPtr> steps;
};

// The file's own digest of a picture's bytes (64-bit FNV-1a): cheap, and only has to tell this
// picture from the others of one page.
std::uint64_t PictureDigest(std::span<const std::uint8_t> bytes);

// Binary, because points are nearly all of it: a coordinate is a delta in sixteenths of a pixel and
// a time a delta in milliseconds, both as variable-length integers, so a point mostly takes 3 to 5
// bytes where a JSON line would take 30. Each entry is its kind, its length and its body, so a
// reader skips what it does not know and notices an entry cut off by a crash.
class StrokeLogCodec {
public:
    static constexpr std::string_view kMagic = "WOBBLOG1";

    // Sixteenths of a pixel: what a recorded point is rounded to before any brush sees it, so
    // that a replay feeds the brushes exactly the numbers the child's finger did.
    static constexpr float kPointUnit = 16;
    static float SnapCoordinate(float value);

    // Appends the entry; Texture and Base pictures are encoded as PNG unless already encoded.
    static bool Append(std::vector<std::uint8_t>& out, const Step& step);
    static std::vector<std::uint8_t> Header();

    struct Parsed {
        std::vector<StepPtr> steps;
        // The file's length up to the end of each entry, in the order of `steps`.
        std::vector<std::size_t> ends;
        bool headerOk = false;
    };
    // Every whole entry from the start; stops at the first one that is cut off or malformed.
    static Parsed Parse(std::span<const std::uint8_t> bytes);
    // A rough size of the entry in the file, for the bound on the log, without encoding it.
    static std::size_t EstimateBytes(const Step& step);
};

}  // namespace kit
