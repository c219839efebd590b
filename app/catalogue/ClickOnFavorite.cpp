/*
 * Turns a tap routed here by CategorySystemInfo into a task that the catalogue's root runs on
 * itself.
 */
#include "app/catalogue/ClickOnFavorite.hpp"

#include "app/catalogue/CategoryRoot.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

void ClickOnFavorite::OnClick(CategorySystemInfo& categoryInfo, ThumbnailHelper&) {
    engine::Log::Debug("favorite clicked");
    // A root of another type is skipped.
    if (auto* bar = dynamic_cast<CategoryRoot*>(categoryInfo.CategoryRoot.Get())) bar->StartTask(bar->OnPressFav());
}

}  // namespace wobblo
