#pragma once

#include "engine/core/SceneObject.hpp"

namespace kit {

class Brush;
class BucketBrush;
class EraserBrush;
class MagnifierBrush;
class NeonBrush;
class StampBrush;

// The kit's brushes as scene objects under one parent, each named as the colouring screen knows it.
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

    static BrushSet Create(engine::SceneObject* parent);
};

}  // namespace kit
