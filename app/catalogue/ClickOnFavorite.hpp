#pragma once

#include "app/catalogue/ICategoryClickable.hpp"
#include "engine/core/Component.hpp"

namespace wobblo {

// The handler of the favourites tile: opens the Favourites view of the navigation bar.
class ClickOnFavorite : public engine::Component, public ICategoryClickable {
public:
    void OnClick(CategorySystemInfo& categoryInfo, ThumbnailHelper& clickedOn) override;
};

}  // namespace wobblo
