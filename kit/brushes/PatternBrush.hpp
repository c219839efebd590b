#pragma once

#include <memory>

#include "kit/brushes/TextureBrush.hpp"

namespace kit {

// The pattern as one stroke paints it: scaled so that one repeat is `period` pixels across, laid
// over a pale ground mixed from its own colours. Patterns are motifs on clear paper; painted as
// they are, a stroke narrower than the gaps between motifs shows next to nothing on a white page.
// The tile that comes back is opaque, so every pixel the stroke covers shows the pattern.
std::shared_ptr<engine::Texture> PatternTile(const engine::Texture& pattern, int period);

// "PatternBrush (RegionSupport)": the line texture as a pattern tinted by the line colour (white
// shows it as drawn), kept inside the area where the touch began. The pattern grows with the
// brush size, so a thin line still shows whole motifs and a thick one is not a blur of tiny ones.
class PatternBrush : public TextureBrush {
public:
    PatternBrush() { regionLimited = true; }

    // One repeat of the pattern, as a multiple of the line's width.
    float repeatPerWidth = 3.5f;

    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;

protected:
    PaintSource Source(const Stroke& stroke) const override;

private:
    std::shared_ptr<engine::Texture> _tile;
    const engine::Texture* _tileOf = nullptr;
    unsigned long long _tileVersion = 0;
    int _tilePeriod = 0;
};

}  // namespace kit
