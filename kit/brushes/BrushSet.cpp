/*
 * Builds the tools as components on new scene objects under one parent and gathers plain pointers
 * to them. The set never deletes a brush, so its pointers are good only while those objects live.
 * The concrete headers are needed here because converting to a base pointer takes the complete
 * class.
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

template <class T>
T* Add(engine::SceneObject* parent, const char* name) {
    return engine::SceneObject::Create(name, parent)->AddComponent<T>();
}

}  // namespace

BrushSet BrushSet::Create(engine::SceneObject* parent) {
    BrushSet set;
    // The string becomes what BrushName() returns, so changing it changes the name the tool is
    // known by.
    set.brush = Add<SoftBrush>(parent, "Brush Tool");
    set.crayon = Add<CrayonBrush>(parent, "Crayon Tool");
    set.texture = Add<TextureBrush>(parent, "Texture Tool");
    set.pattern = Add<PatternBrush>(parent, "PatternBrush (RegionSupport)");
    set.bucket = Add<BucketBrush>(parent, "Bucket Tool");
    set.stamp = Add<StampBrush>(parent, "StampBrush");
    set.regionStamp = Add<StampBrush>(parent, "StampBrush (RegionSupport)");
    // Both stamp tools share one class, so the limit is set on this instance.
    set.regionStamp->regionLimited = true;
    set.eraser = Add<EraserBrush>(parent, "Eraser Tool");
    set.advancedEraser = Add<AdvancedEraserBrush>(parent, "AdvancedEraser");
    set.neon = Add<NeonBrush>(parent, "NeonBrush");
    set.magnifier = Add<MagnifierBrush>(parent, "MagnifierBrush");
    return set;
}

}  // namespace kit
