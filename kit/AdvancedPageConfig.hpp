#pragma once

#include <future>

#include "kit/PageConfig.hpp"
#include "kit/RegionMap.hpp"

namespace kit {

// A page with black lines drawn above the paint and a map of its fillable areas. Either may be
// missing; the canvas reads both when the page becomes active.
class AdvancedPageConfig : public PageConfig {
public:
    AdvancedPageConfig() = default;
    // A copy is the same page without the work under way for the original: it prepares its own.
    AdvancedPageConfig(const AdvancedPageConfig& other) : PageConfig(other) {}
    AdvancedPageConfig& operator=(const AdvancedPageConfig& other);
    ~AdvancedPageConfig() override;

    virtual std::shared_ptr<engine::Texture> OutlineTexture() = 0;
    virtual std::shared_ptr<engine::Texture> RegionTexture() = 0;

    // Starts building the map of areas for a page of this size on a thread of its own, so that it
    // is ready when the canvas takes the page instead of holding up its first frame. The pictures
    // are fetched here, on the caller's thread; the thread only reads them.
    void PrepareRegions(int width, int height);
    // The map for a page of this size: the prepared one (waiting for it if need be), or one built
    // now when none was prepared for that size. Every area comes from the region picture, or from
    // the outline's enclosed parts when there is none; a page with neither has an empty map.
    RegionMap TakeRegions(int width, int height);

private:
    struct Prepared {
        int width = 0;
        int height = 0;
        std::future<RegionMap> regions;
    };
    Prepared _prepared;
};

}  // namespace kit
