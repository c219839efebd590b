/*
 * Turns catalogue entries into the list of pictures the child has kept, and a kept picture into
 * something that can be replayed. Find rebuilds each page's configuration from its entry, because
 * the place of the saved file is derived from that configuration, and takes the file's write time
 * as both the proof that a picture exists and the key for sorting.
 */
#include "app/colouring/MyPictures.hpp"

#include <algorithm>
#include <set>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/colouring/ColoringBookData.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"

namespace wobblo {

namespace fs = std::filesystem;

std::vector<SavedPicture> MyPictures::Find(const std::vector<Item>& items) {
    std::vector<SavedPicture> found;
    std::set<std::string> seen;
    for (const Item& item : items) {
        const std::optional<GameData::ColoringBookData> data = GameData::ColoringBookData::FromJson(item.Data);
        if (!data || data->Outline.empty() || data->Region.empty()) continue;
        auto page = std::make_shared<WobbloColoringConfig>();
        page->outlinePath = data->Outline;
        page->RegionPath = data->Region;
        page->IconPath = item.Thumbnail;
        page->SetName(FileManager::GetFileId(data->Outline));
        page->iconId = FileManager::GetFileId(item.Thumbnail);
        // Comes before the duplicate test, so an entry that repeats a page under another thumbnail
        // gets its call too.
        SaveCamera::AdoptLegacyFiles(data->Outline, item.Thumbnail);
        if (!seen.insert(page->uniqueId).second) continue;
        const fs::path picture = SaveCamera::PicturePath(*page);
        std::error_code error;
        const fs::file_time_type when = fs::last_write_time(picture, error);
        // Asking for the time fails when there is no file, which is how pages that were never
        // coloured drop out. The error code form keeps that from throwing.
        if (error) continue;
        found.push_back({item, std::move(page), picture, when});
    }
    // Stable, so pictures with the same write time keep their catalogue order.
    std::stable_sort(found.begin(), found.end(), [](const SavedPicture& a, const SavedPicture& b) { return a.when > b.when; });
    return found;
}

std::vector<Item> MyPictures::StoredItems() {
    const auto catalogue = CatalogueStore::Get("ColoringBookData");
    return catalogue ? catalogue->lists.AllItems : std::vector<Item>{};
}

ReplaySource MyPictures::ReplayOf(const SavedPicture& picture) {
    ReplaySource source{picture.page, SaveCamera::LoadSavedLog(*picture.page)};
    // Without a log the saved picture becomes the only step. When that cannot be loaded either,
    // the source goes back with no steps, which the caller has to expect.
    if (source.steps.empty()) {
        if (auto saved = SaveCamera::LoadSavedPicture(*picture.page)) {
            auto base = std::make_shared<kit::Step>();
            base->kind = kit::StepKind::Base;
            base->picture = saved;
            source.steps.push_back(std::move(base));
        }
    }
    return source;
}

}  // namespace wobblo
