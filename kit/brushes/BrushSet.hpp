#pragma once

#include <string_view>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace kit {

class Brush;
class BucketBrush;
class EraserBrush;
class MagnifierBrush;
class NeonBrush;
class StampBrush;

// The kit's brushes as scene objects under one parent, each named by its id and carrying its
// description. A new brush is a class in this folder and one line in Create.
struct BrushSet {
    Brush* brush = nullptr;           // "Brush Tool"
    Brush* crayon = nullptr;          // "Crayon Tool"
    Brush* texture = nullptr;         // "Texture Tool"
    Brush* pattern = nullptr;         // "PatternBrush (RegionSupport)"
    BucketBrush* bucket = nullptr;    // "Bucket Tool"
    StampBrush* stamp = nullptr;      // "StampBrush"
    StampBrush* regionStamp = nullptr;  // "StampBrush (RegionSupport)"
    EraserBrush* eraser = nullptr;    // "Eraser Tool"
    EraserBrush* advancedEraser = nullptr;  // "AdvancedEraser"
    NeonBrush* neon = nullptr;        // "NeonBrush"
    MagnifierBrush* magnifier = nullptr;  // "MagnifierBrush"
    // Every brush above, in the order made.
    std::vector<Brush*> all;

    static BrushSet Create(engine::SceneObject* parent);
    // The brush of this id, or nullptr.
    Brush* Find(std::string_view id) const;
};

}  // namespace kit
