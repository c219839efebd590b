/*
 * Supplies a page's pictures and size from the file cache. Outline and region are kept after the
 * first successful load; a miss is not remembered, so a file that reaches the cache later is found
 * on the next call.
 */
#include "app/colouring/WobbloColoringConfig.hpp"

#include "app/content/FileManager.hpp"
#include "app/core/ComponentExtensions.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

namespace {

std::shared_ptr<engine::Texture> Cached(const std::string& url) {
    // An empty path or a file not yet downloaded gives no picture, which callers must expect.
    if (url.empty() || !FileManager::IsFileDownloaded(url)) return nullptr;
    return FileManager::LoadImageFromCache(url);
}

engine::Vector2 SizeOf(const engine::Texture& texture) {
    return {static_cast<float>(texture.GetWidth()), static_cast<float>(texture.GetHeight())};
}

}  // namespace

std::shared_ptr<engine::Texture> WobbloColoringConfig::OutlineTexture() {
    if (!outlineTexture) outlineTexture = Cached(outlinePath);
    return outlineTexture;
}

std::shared_ptr<engine::Texture> WobbloColoringConfig::RegionTexture() {
    if (!regionTexture) regionTexture = Cached(RegionPath);
    return regionTexture;
}

std::shared_ptr<engine::Sprite> WobbloColoringConfig::Icon() const {
    return ComponentExtensions::GetSprite(Cached(IconPath));
}

// The first picture found decides, in the order outline, start image, region, and asking for the
// size may load it. With none, the page is 1 by 1, so neither side is zero.
engine::Vector2 WobbloColoringConfig::GetSize() {
    if (auto outline = OutlineTexture()) return SizeOf(*outline);
    if (auto start = StartImageTexture()) return SizeOf(*start);
    if (auto region = RegionTexture()) return SizeOf(*region);
    engine::Log::Warning("one of Outline, StartImage or Region picture must be set");
    return {1, 1};
}

void UseFileCacheForPageImages() {
    // The loader is shared by all page descriptions, so it must be set before a start picture is
    // asked for.
    kit::PageConfig::imageLoader = [](const std::string& path) { return Cached(path); };
}

}  // namespace wobblo
