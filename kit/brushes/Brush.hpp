#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/math/Vector.hpp"
#include "kit/brushes/Dab.hpp"
#include "kit/RegionMap.hpp"

namespace kit {

class CanvasController;
class LineConfig;

// The canvas's side of one stroke, as a brush sees it: the layers, the line configuration, the area
// the touch began in, and the bookkeeping every write goes through (history, upload).
class Stroke {
public:
    Stroke(CanvasController& canvas, LineConfig& line, engine::Vector2 start, std::uint32_t region);

    CanvasController& Canvas() const { return _canvas; }
    LineConfig& Line() const { return _line; }
    engine::Texture& Paint() const;
    // The page as it started (white, or its start picture): what erasers bring back.
    const engine::Texture& Start() const;
    const RegionMap* Regions() const;
    engine::Vector2 StartPoint() const { return _start; }
    // The area under the first touch; 0 when the page has no areas or the touch met none.
    std::uint32_t Region() const { return _region; }
    // The limit for a brush that keeps inside the lines, or none for one that does not.
    RegionLimit Limit(bool regionLimited) const;
    // One of the stroke's coverage masks (a glowing line needs two).
    StrokeMask& Mask(int index = 0) const;

    // Records the rectangle for undo before a brush writes into it.
    void WillChange(engine::RectInt rect) const;
    // Uploads the rectangle once a brush wrote into it.
    void Changed(engine::RectInt rect) const;
    // A dab through the bookkeeping: record, print, upload.
    void Stamp(const DabShape& dab, const PaintSource& source, RegionLimit limit, const engine::Texture* grain = nullptr,
               int mask = 0) const;

    // Pointer movement on screen since the last event (the magnifier moves the view by it).
    engine::Vector2 screenDelta;
    engine::Vector2 screenPosition;
    // The path so far, for brushes that space dabs along it.
    engine::Vector2 last;
    float carry = 0;

private:
    CanvasController& _canvas;
    LineConfig& _line;
    engine::Vector2 _start;
    std::uint32_t _region;
};

// What a tool's option panel offers for a brush, and what choosing the brush does to the line.
struct BrushOptions {
    bool color = false;
    // A texture, pattern or stamp picture.
    bool picture = false;
    // The line size shapes what the brush paints.
    bool size = false;
    // Choosing the brush makes the line white, so a tinted picture starts as drawn.
    bool whiteLine = false;
    // Offered only on a page with lines: without them there are no areas to act on.
    bool needsOutline = false;

    // A panel with neither colours nor pictures has nothing to choose, so it is put away.
    bool HasPanel() const { return color || picture; }
};

// How the screen around the canvas treats a brush, so that it never needs to know brushes by name.
struct BrushDescription {
    // The sound a touch with the brush starts; empty for a silent brush.
    std::string soundTag;
    BrushOptions options;
};

// A tool of the canvas. Its id is its object name, which the stroke log stores and the replay looks
// brushes up by. A brush reacts to a finger going down, moving and lifting; each hook is empty by
// default, so a brush overrides only what it does. The canvas ends every stroke with one completion
// step (history, then saving), so brushes never do either.
class Brush : public engine::Component {
public:
    // Keeps the stroke inside the area where the touch began.
    bool regionLimited = false;
    BrushDescription description;

    const std::string& BrushName() const { return GetSceneObject().GetName(); }
    // A brush that only moves the view leaves no step in the history and saves nothing.
    virtual bool PaintsPixels() const { return true; }

    virtual void OnPointerDown(Stroke& stroke, engine::Vector2 point) {}
    virtual void OnPointerMove(Stroke& stroke, engine::Vector2 point) {}
    virtual void OnPointerUp(Stroke& stroke, engine::Vector2 point) {}
};

// A brush that prints dabs along the path, evenly spaced at any pointer speed. Subclasses say what
// one dab looks like and where its colour comes from.
class DabBrush : public Brush {
public:
    // Dab spacing as a fraction of the radius.
    float spacing = 0.25f;
    float hardness = 0.8f;
    float opacity = 1;

    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;
    void OnPointerMove(Stroke& stroke, engine::Vector2 point) override;

protected:
    float Radius(const Stroke& stroke) const;
    virtual void Dab(Stroke& stroke, engine::Vector2 centre);
    virtual PaintSource Source(const Stroke& stroke) const;
    virtual const engine::Texture* Grain(const Stroke&) const { return nullptr; }
};

// The bytes of a colour as a texture pixel holds them.
void ColorBytes(engine::Color color, std::uint8_t out[4]);

}  // namespace kit
