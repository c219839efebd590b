#pragma once

#include <filesystem>

#include "kit/AdvancedPageConfig.hpp"

namespace kit {

// An advanced page read from picture files on disk: examples, tests and tools use it where the app
// has its own description over its file cache.
class FilePageConfig : public AdvancedPageConfig {
public:
    std::filesystem::path outlineFile;
    std::filesystem::path regionFile;

    engine::Vector2 GetSize() override;
    std::shared_ptr<engine::Texture> OutlineTexture() override;
    std::shared_ptr<engine::Texture> RegionTexture() override;

private:
    std::shared_ptr<engine::Texture> _outline;
    std::shared_ptr<engine::Texture> _region;
    bool _outlineRead = false;
    bool _regionRead = false;
};

}  // namespace kit
