#pragma once

#include "kit/PageConfig.hpp"

namespace kit {

// A page of a given size, white or its start picture (neon and selfie pages start from one).
class BlankPageConfig : public PageConfig {
public:
    engine::Vector2 size{1024, 576};

    engine::Vector2 GetSize() override { return size; }
};

}  // namespace kit
