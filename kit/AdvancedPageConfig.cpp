/*
 * Builds a page's map of fillable areas, either ahead of time on a separate thread or on demand.
 * PrepareRegions fetches the pictures and passes them to the thread; TakeRegions collects that
 * result or builds a map at once. One piece of work is held at a time, so a new preparation first
 * waits for the one under way.
 */
#include "kit/AdvancedPageConfig.hpp"

#include "kit/Resample.hpp"

namespace kit {

namespace {

RegionMap Build(const std::shared_ptr<engine::Texture>& region, const std::shared_ptr<engine::Texture>& outline,
                int width, int height) {
    if (region) return BuildRegionMap(*region, width, height);
    if (!outline) return RegionMap();
    if (outline->GetWidth() == width && outline->GetHeight() == height)
        return BuildRegionMapFromOutline(*outline, width, height);
    // The same fitted outline the canvas draws, so that areas and lines agree.
    return BuildRegionMapFromOutline(*Resample(*outline, width, height), width, height);
}

}  // namespace

AdvancedPageConfig::~AdvancedPageConfig() {
    // A page dropped before the canvas took it still waits for its thread, which reads its pictures.
    if (_prepared.regions.valid()) _prepared.regions.wait();
}

AdvancedPageConfig& AdvancedPageConfig::operator=(const AdvancedPageConfig& other) {
    if (this == &other) return *this;
    if (_prepared.regions.valid()) _prepared.regions.wait();
    PageConfig::operator=(other);
    // A map prepared from the old pictures would not fit the page just copied in.
    _prepared = Prepared();
    return *this;
}

void AdvancedPageConfig::PrepareRegions(int width, int height) {
    if (_prepared.regions.valid()) _prepared.regions.wait();
    std::shared_ptr<engine::Texture> region = RegionTexture();
    // Build ignores the outline when there is a region picture, so it is fetched only without one.
    std::shared_ptr<engine::Texture> outline = region ? nullptr : OutlineTexture();
    _prepared.width = width;
    _prepared.height = height;
    _prepared.regions = std::async(std::launch::async, [region = std::move(region), outline = std::move(outline),
                                                        width, height] { return Build(region, outline, width, height); });
}

RegionMap AdvancedPageConfig::TakeRegions(int width, int height) {
    if (_prepared.regions.valid()) {
        // get() empties the future, so a prepared map is handed out once; one of another size is
        // dropped.
        RegionMap regions = _prepared.regions.get();
        if (_prepared.width == width && _prepared.height == height) return regions;
    }
    std::shared_ptr<engine::Texture> region = RegionTexture();
    return Build(region, region ? nullptr : OutlineTexture(), width, height);
}

}  // namespace kit
