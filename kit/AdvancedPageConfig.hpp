#pragma once

#include "kit/PageConfig.hpp"

namespace kit {

// A page with black lines drawn above the paint and a map of its fillable areas. Either may be
// missing; the canvas reads both when the page becomes active.
class AdvancedPageConfig : public PageConfig {
public:
    virtual std::shared_ptr<engine::Texture> OutlineTexture() = 0;
    virtual std::shared_ptr<engine::Texture> RegionTexture() = 0;
};

}  // namespace kit
