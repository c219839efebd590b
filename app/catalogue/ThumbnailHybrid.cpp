/*
 * Switches a list cell between its two tiles. Both start hidden; each binding to a category or
 * item shows the fitting tile, hides the other and keeps the shown tile's helper for later
 * callers.
 */
#include "app/catalogue/ThumbnailHybrid.hpp"

#include "app/catalogue/ThumbnailHelper.hpp"

namespace wobblo {

void ThumbnailHybrid::OnCreate() {
    if (CategoryThumbnail) CategoryThumbnail->SetActive(false);
    if (ItemThumbnail) ItemThumbnail->SetActive(false);
}

ThumbnailHelper* ThumbnailHybrid::SetThumbnailType(ThumbnailTypes type) {
    engine::SceneObject* shown = nullptr;
    engine::SceneObject* hidden = nullptr;
    switch (type) {
        case ThumbnailTypes::Category:
            shown = CategoryThumbnail.Get();
            hidden = ItemThumbnail.Get();
            break;
        case ThumbnailTypes::Item:
            shown = ItemThumbnail.Get();
            hidden = CategoryThumbnail.Get();
            break;
        case ThumbnailTypes::ItemMinimal: return _thumbnailHelper.Get();
    }
    if (shown != nullptr) shown->SetActive(true);
    if (hidden != nullptr) hidden->SetActive(false);
    // With no object set for this kind the helper becomes null, so a caller never gets the tile
    // just hidden.
    _thumbnailHelper = shown != nullptr ? shown->GetComponent<ThumbnailHelper>() : nullptr;
    return _thumbnailHelper.Get();
}

}  // namespace wobblo
