#pragma once

#include "kit/brushes/TextureBrush.hpp"

namespace kit {

// "PatternBrush (RegionSupport)": the line texture as a pattern tinted by the line colour (white
// shows it as drawn), kept inside the area where the touch began.
class PatternBrush : public TextureBrush {
public:
    PatternBrush() { regionLimited = true; }

protected:
    bool Tinted() const override { return true; }
};

}  // namespace kit
