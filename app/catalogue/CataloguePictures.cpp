#include "app/catalogue/CataloguePictures.hpp"

#include <regex>

#include "app/catalogue/DocumentNode.hpp"
#include "app/persistence/LocalDataManager.hpp"

namespace wobblo {
namespace {

// The payload as the tree writes it, without keeping a tree with the record: the pictures of
// thousands of free pages are listed once, and their trees would stay as long as the catalogue.
std::string PayloadText(const SharedJson& payload) {
    if (payload.InDocument()) return TreeOf(ElementOf(payload)).dump(2);
    return payload.dump(2);
}

}  // namespace

std::vector<std::string> FindPictureAddresses(const std::string& text) {
    static const std::regex pattern(R"(\b(?:https?://|www\.)\S+(\.png|.jpeg|.jpg)\b)",
                                    std::regex::icase | std::regex::ECMAScript | std::regex::multiline);
    // Every match starts with an "h" or a "w", so the pattern is tried only where one stands, and
    // from there on as a search would go on after a match: the same matches as a search from every
    // position, which costs a catalogue's free pages a tenth of a second.
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const char first = text[at];
        std::smatch match;
        const auto flags = std::regex_constants::match_continuous |
                           (at > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
        if ((first == 'h' || first == 'H' || first == 'w' || first == 'W') &&
            std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), match, pattern, flags)) {
            found.push_back(match.str());
            at += static_cast<std::size_t>(match.length());
        } else {
            ++at;
        }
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
        for (std::string& address : FindPictureAddresses(PayloadText(item.Data))) list.push_back(std::move(address));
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
