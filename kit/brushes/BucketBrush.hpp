#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// "Bucket Tool": fills the touched area with the line colour. With an area map it fills the area
// the touch is in; without one, everything the outline encloses around the touch; on a page with
// neither, the touched patch of one colour.
class BucketBrush : public Brush {
public:
    BucketBrush() { regionLimited = true; }

    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;
};

}  // namespace kit
