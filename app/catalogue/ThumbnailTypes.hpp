#pragma once

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/graphics/Sprite.hpp"

namespace wobblo {

enum class ThumbnailTypes { Category = 0, Item = 1, ItemMinimal = 2 };

// The frame picture for one kind of tile.
struct ThumbnailFrameDetail {
    std::shared_ptr<engine::Sprite> FrameSprite;
    ThumbnailTypes ThumbnailType = ThumbnailTypes::Category;
};

// The highlight pictures of a tile.
struct ThumbnailState {
    std::shared_ptr<engine::Sprite> ActiveSprite;
    std::shared_ptr<engine::Sprite> DeactiveSprite;
};

using TEvent = engine::Event<float>;
using BEvent = engine::Event<bool>;

}  // namespace wobblo
