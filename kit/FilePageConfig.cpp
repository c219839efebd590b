/*
 * Loads the outline and area pictures on first use and keeps them for later calls.
 */
#include "kit/FilePageConfig.hpp"

#include "engine/graphics/ImageCodec.hpp"

namespace kit {

std::shared_ptr<engine::Texture> FilePageConfig::OutlineTexture() {
    if (!_outlineRead && !outlineFile.empty()) _outline = engine::ImageCodec::LoadFile(outlineFile);
    // Set even if nothing was loaded, so a failure is not retried and the path must be set before
    // the first call.
    _outlineRead = true;
    return _outline;
}

std::shared_ptr<engine::Texture> FilePageConfig::RegionTexture() {
    if (!_regionRead && !regionFile.empty()) _region = engine::ImageCodec::LoadFile(regionFile);
    _regionRead = true;
    return _region;
}

engine::Vector2 FilePageConfig::GetSize() {
    // The first picture present decides.
    for (const auto& texture : {OutlineTexture(), StartImageTexture(), RegionTexture()})
        if (texture) return {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    return {1, 1};
}

}  // namespace kit
