#pragma once

namespace wobblo {

class CategorySystemInfo;
class ThumbnailHelper;

// What a tap on a catalogue tile of a content type does (open a page, open a store page, ...).
class ICategoryClickable {
public:
    virtual ~ICategoryClickable() = default;

    // `clickedOn` is the tile that was tapped; the handler sits on its object.
    virtual void OnClick(CategorySystemInfo& categoryInfo, ThumbnailHelper& clickedOn) = 0;
};

}  // namespace wobblo
