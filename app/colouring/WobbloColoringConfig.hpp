#pragma once

#include <memory>
#include <string>

#include "engine/graphics/Sprite.hpp"
#include "kit/AdvancedPageConfig.hpp"

namespace wobblo {

// An ordinary colouring page: outline and region pictures from the file cache, loaded the first
// time the canvas asks and then kept.
class WobbloColoringConfig : public kit::AdvancedPageConfig {
public:
    std::string outlinePath;
    std::string RegionPath;
    std::string IconPath;

    engine::Vector2 GetSize() override;
    std::shared_ptr<engine::Texture> OutlineTexture() override;
    std::shared_ptr<engine::Texture> RegionTexture() override;
    // A fresh sprite of the cached tile picture on every read; none when it is not cached.
    std::shared_ptr<engine::Sprite> Icon() const;

    const std::string& OutlinePath() const { return outlinePath; }
    void SetOutlinePath(std::string path) { outlinePath = std::move(path); }

private:
    std::shared_ptr<engine::Texture> outlineTexture;
    std::shared_ptr<engine::Texture> regionTexture;
};

// Page descriptions find their start pictures in the file cache.
void UseFileCacheForPageImages();

}  // namespace wobblo
