/*
 * Looks up the entered text in the tag index and fills a scroll list with tiles for what it finds.
 * OnCreate fetches the panel through which OnTextEnter reaches both the list and the empty note. A
 * lookup replaces the list's data and binder before Initialize runs; the binder then gives a tile
 * callbacks that lead back to CategorySystemInfo, one to prepare the item and one to route its
 * tap.
 */
#include "app/catalogue/SearchPanel.hpp"

#include <optional>
#include <vector>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/SearchManager.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/lists/EmptyShelfNote.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

void SearchPanel::OnCreate() { _searchPanel = GetComponent<UIPanel>(); }

void SearchPanel::OnTextEnter(const std::string& text) {
    // The index points into the catalogue's lists, which a refill replaces; the results keep
    // copies so that cells bound later still read valid items.
    std::vector<std::optional<Item>> results;
    // An item tagged both CAT and CATTLE comes back twice for "cat", and so takes two places in
    // the list.
    for (const TaggedElement* element : SearchManager::GetItemForTag(text)) {
        const auto* item = dynamic_cast<const Item*>(element);
        // An element that is not an Item keeps an empty slot, whose cell the binder below leaves
        // unset.
        results.push_back(item != nullptr ? std::optional<Item>(*item) : std::nullopt);
    }
    CategorySystemInfo* system = CategoryInfo();
    if (!_searchPanel || !_searchPanel->ContentHolder || system == nullptr) return;
    engine::Ref<CategorySystemInfo> info(system);
    UIScrollable& list = *_searchPanel->ContentHolder;
    // A word that finds nothing says so; an empty field is still waiting for one.
    if (EmptyShelfNote* note = EmptyShelfNote::In(_searchPanel->GetSceneObject())) {
        if (results.empty() && !text.empty())
            note->Show("search", LocalizedText::GetLocalizedText("NoPicturesFound").value_or("No pictures for that word. Try another one!"),
                       false, "NoPicturesFound");
        else
            note->Hide();
    }
    list.SetData(std::move(results));
    list.SetTemplate(system->ItemTemplate);
    list.SetFunction([info](const ListData& collection, int index, engine::SceneObject& cell) {
        const auto& items = collection.As<std::vector<std::optional<Item>>>();
        const std::optional<Item>& item = items.at(static_cast<std::size_t>(index));
        auto* tile = cell.GetComponent<ThumbnailHelper>();
        if (tile == nullptr || !item || !info) return;
        tile->SetContentType(ThumbnailTypes::Item, item->ContentType);
        engine::Ref<ThumbnailHelper> tileRef(tile);
        tile->SetDetails(
            item->Name, item->Thumbnail,
            [info, item = *item, tileRef] {
                // The tile or the catalogue may be gone by the time this runs, so both are checked
                // again.
                if (info && tileRef) info->OnInitialize(item, *tileRef);
            },
            [info, node = item->ToJson(), tileRef] {
                // The node was written when the cell was bound; OnClick reads the item back from
                // it.
                if (info && tileRef) info->OnClick(node, tileRef.Get());
            });
    });
    list.Initialize();
}

}  // namespace wobblo
