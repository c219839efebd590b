#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// "Texture Tool": paints the line texture itself (repeated over the page); without a texture it
// paints the line colour.
class TextureBrush : public DabBrush {
public:
    TextureBrush() { hardness = 0.7f; }

protected:
    PaintSource Source(const Stroke& stroke) const override;
    // The texture's colours as they are; the pattern brush tints them.
    virtual bool Tinted() const { return false; }
};

}  // namespace kit
