#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// "Eraser Tool": brings the page back to how it started (white, or its start picture).
class EraserBrush : public DabBrush {
public:
    EraserBrush() { hardness = 0.7f; }

protected:
    PaintSource Source(const Stroke& stroke) const override;
};

// "AdvancedEraser", for neon and selfie pages, whose start is a picture rather than white paper:
// a wider, fully hard tip that also takes away a glowing line's halo in one pass.
class AdvancedEraserBrush : public EraserBrush {
public:
    // The tip against the line size; glow reaches about twice a neon line's core.
    float reach = 1.6f;

    AdvancedEraserBrush() { hardness = 1; }

protected:
    void Dab(Stroke& stroke, engine::Vector2 centre) override;
};

}  // namespace kit
