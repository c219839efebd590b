/*
 * Loads a page's start picture on demand; a load that gives null is tried again at the next call.
 */
#include "kit/PageConfig.hpp"

namespace kit {

std::function<std::shared_ptr<engine::Texture>(const std::string& path)> PageConfig::imageLoader;

std::shared_ptr<engine::Texture> PageConfig::StartImageTexture() {
    if (!_startImage && !startImagePath.empty() && imageLoader) _startImage = imageLoader(startImagePath);
    return _startImage;
}

}  // namespace kit
