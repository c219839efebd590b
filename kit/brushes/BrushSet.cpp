/*
 * Builds the kit's brushes as scene objects under one parent and finds them again by id. Create
 * sends each brush through one helper, which attaches its description and appends it to the list
 * that Find walks. The named pointers and the list refer to the same components, and the set
 * itself deletes none of them.
 */
#include "kit/brushes/BrushSet.hpp"

#include "kit/brushes/BucketBrush.hpp"
#include "kit/brushes/CrayonBrush.hpp"
#include "kit/brushes/EraserBrush.hpp"
#include "kit/brushes/MagnifierBrush.hpp"
#include "kit/brushes/NeonBrush.hpp"
#include "kit/brushes/PatternBrush.hpp"
#include "kit/brushes/SoftBrush.hpp"
#include "kit/brushes/StampBrush.hpp"
#include "kit/brushes/TextureBrush.hpp"

namespace kit {

namespace {

// The sounds the colouring screen plays while a finger is down.
constexpr const char* kDraw = "OnDraw";
constexpr const char* kFill = "OnColorFill";
constexpr const char* kErase = "OnErase";

// T has to derive from Brush, since the description and the shared list belong to that base.
// Returning T* rather than Brush* lets Create fill the set's narrower fields without a cast.
template <class T>
T* Add(BrushSet& set, engine::SceneObject* parent, const char* id, BrushDescription description) {
    T* brush = engine::SceneObject::Create(id, parent)->AddComponent<T>();
    brush->description = std::move(description);
    set.all.push_back(brush);
    return brush;
}

}  // namespace

BrushSet BrushSet::Create(engine::SceneObject* parent) {
    BrushSet set;
    set.brush = Add<SoftBrush>(set, parent, "Brush Tool", {kDraw, {.color = true, .size = true}});
    set.crayon = Add<CrayonBrush>(set, parent, "Crayon Tool", {kDraw, {.color = true, .size = true}});
    set.texture = Add<TextureBrush>(set, parent, "Texture Tool", {kDraw, {.picture = true, .size = true}});
    set.pattern = Add<PatternBrush>(set, parent, "PatternBrush (RegionSupport)",
                                    {kDraw, {.picture = true, .size = true, .whiteLine = true}});
    set.bucket = Add<BucketBrush>(set, parent, "Bucket Tool", {kFill, {.color = true, .needsOutline = true}});
    set.stamp = Add<StampBrush>(set, parent, "StampBrush", {kFill, {.picture = true, .size = true}});
    set.regionStamp = Add<StampBrush>(set, parent, "StampBrush (RegionSupport)", {kFill, {.picture = true, .size = true}});
    // Both stamps share one class, description and code path; apart from the id, this flag alone
    // sets them apart.
    set.regionStamp->regionLimited = true;
    set.eraser = Add<EraserBrush>(set, parent, "Eraser Tool", {kErase, {.size = true}});
    // Neon and selfie pages erase without the sound of rubbing out paper.
    set.advancedEraser = Add<AdvancedEraserBrush>(set, parent, "AdvancedEraser", {"", {.size = true}});
    set.neon = Add<NeonBrush>(set, parent, "NeonBrush", {"", {.color = true, .size = true}});
    // An empty description means no sound, and HasPanel() is false.
    set.magnifier = Add<MagnifierBrush>(set, parent, "MagnifierBrush", {});
    return set;
}

// The match is exact, so "StampBrush" does not find "StampBrush (RegionSupport)". Callers must
// handle nullptr for an unknown id.
Brush* BrushSet::Find(std::string_view id) const {
    for (Brush* brush : all)
        if (brush->BrushName() == id) return brush;
    return nullptr;
}

}  // namespace kit
