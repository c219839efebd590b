#include "app/catalogue/CataloguePictures.hpp"

#include <regex>

#include "app/persistence/LocalDataManager.hpp"

namespace wobblo {

std::vector<std::string> FindPictureAddresses(const std::string& text) {
    static const std::regex pattern(R"(\b(?:https?://|www\.)\S+(\.png|.jpeg|.jpg)\b)",
                                    std::regex::icase | std::regex::ECMAScript | std::regex::multiline);
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

std::vector<std::string> PictureRequestList(const CatalogueStore::Catalogue& catalogue) {
    // The same two levels the category system lists, so the pictures fetched are the ones it shows.
    const CatalogueLists& lists = catalogue.lists;
    std::vector<std::string> list;
    for (const Category& c : lists.AllCategories) list.push_back(c.Thumbnail);
    for (const Item& item : lists.AllItems) list.push_back(item.Thumbnail);
    for (const Item& item : lists.AllFreeItems)
        for (std::string& address : FindPictureAddresses(item.Data.dump(2))) list.push_back(std::move(address));
    return list;
}

std::vector<std::string> StoredCataloguePictures() {
    std::vector<std::string> pictures;
    for (const auto& [name, address] : LocalDataManager::SaveData().MainConfigData.items()) {
        if (auto catalogue = CatalogueStore::Get(name))
            for (std::string& picture : PictureRequestList(*catalogue)) pictures.push_back(std::move(picture));
    }
    return pictures;
}

}  // namespace wobblo
