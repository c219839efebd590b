// What taps on catalogue tiles do and how an item tile is prepared when it is bound.
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ICategoryClickable.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

// Until the tile's media files are followed, a bound item tile is simply available.
void CategorySystemInfo::OnInitialize(const Item& item, ThumbnailHelper& thumbnail) {
    thumbnail.SetRelatedData(item);
    thumbnail.SetFreeContent(true);
}

// Opens the category straight away; the page images are not fetched first yet.
void CategorySystemInfo::OnCategoryItemClicked(const Category& catObj, ThumbnailHelper& tHelper) {
    StartTask(PopulateContents(catObj.CategoryData, true, catObj.Name, true, catObj, &tHelper, false));
}

void CategorySystemInfo::OnClick(const Json& jData, ThumbnailHelper* thumbnail) {
    std::optional<Category> category = Category::FromJson(jData);
    std::optional<Item> item = Item::FromJson(jData);
    if (thumbnail == nullptr) return;
    thumbnail->IsDownloading = false;
    engine::Ref<ThumbnailHelper> tile(thumbnail);
    for (const ContentType& type : SupportedContentTypes) {
        if (!type.ActionOnClick) continue;
        const bool matches = (category && type.Name == category->Name) ||
                             (item && type.Name == (type.MatchWithName ? item->Name : item->ContentType));
        if (!matches) continue;
        // A handler may have destroyed the tile or switched screens.
        if (!tile) return;
        auto* handler = dynamic_cast<ICategoryClickable*>(type.ActionOnClick.GetOrAdd(tile->GetSceneObject()));
        if (handler != nullptr) handler->OnClick(*this, *tile);
    }
}

}  // namespace wobblo
