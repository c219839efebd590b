#pragma once

#include <memory>

#include "kit/brushes/Brush.hpp"

namespace kit {

// "Crayon Tool": a firm tip whose colour catches on the paper's grain, so the page shows through.
class CrayonBrush : public DabBrush {
public:
    // A grey picture repeated over the page; a made-up paper when none is set.
    std::shared_ptr<engine::Texture> paper;

    CrayonBrush();

protected:
    const engine::Texture* Grain(const Stroke&) const override { return paper.get(); }
};

// Grey noise, clumped a little so that it reads as paper rather than static.
std::shared_ptr<engine::Texture> MakePaperGrain(int size = 64, unsigned seed = 7);

}  // namespace kit
