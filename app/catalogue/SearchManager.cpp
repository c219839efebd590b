/*
 * Splits the comma-separated tags of elements into an upper-case index and answers prefix searches
 * from it. SetData() and GetItemForTag() both pass their text through ToUpper(), so letter case
 * cannot separate a query from a tag. Both reach the one static map through Data(), which also has
 * it emptied on an engine reset.
 */
#include "app/catalogue/SearchManager.hpp"

#include <cctype>

#include "engine/core/Engine.hpp"

namespace wobblo {

nlohmann::ordered_map<std::string, SearchManager::ElementList>& SearchManager::Data() {
    static nlohmann::ordered_map<std::string, ElementList> data;
    static bool watching = false;
    if (!watching && engine::Engine::HasCurrent()) {
        watching = true;
        // The index points into the records of a run; a new engine is a new run.
        engine::Engine::OnEngineReset([] { data.clear(); });
    }
    return data;
}

std::string SearchManager::ToUpper(std::string_view text) {
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (c < 0x80) {
            upper[i] = static_cast<char>(std::toupper(c));
        } else if (c == 0xC3 && i + 1 < upper.size()) {
            const auto next = static_cast<unsigned char>(upper[i + 1]);
            // à..þ are 0xC3 0xA0..0xBE, their capitals 0xC3 0x80..0x9E; ÷ (0xB7) has none.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) upper[i + 1] = static_cast<char>(next - 0x20);
            // Steps over the second byte of the pair: "é" (0xC3 0xA9) has become 0xC3 0x89.
            ++i;
        }
    }
    return upper;
}

void SearchManager::SetData(const std::vector<const TaggedElement*>& data, bool clearPreviousData) {
    auto& index = Data();
    // Without clearing, an element passed a second time is listed twice under its tags.
    if (clearPreviousData) index.clear();
    for (const TaggedElement* element : data) {
        if (element == nullptr) continue;
        std::string_view tags = element->Tags;
        // "A,,B" yields "A", an empty piece that is skipped, and "B"; a piece without a comma
        // after it ends the loop.
        while (!tags.empty()) {
            const std::size_t comma = tags.find(',');
            const std::string_view piece = tags.substr(0, comma);
            tags = comma == std::string_view::npos ? std::string_view{} : tags.substr(comma + 1);
            if (piece.empty()) continue;
            const std::string tag = ToUpper(piece);
            if (auto found = index.find(tag); found != index.end()) {
                found->second.push_back(element);
            } else {
                index[tag] = ElementList{element->GetData()};
            }
        }
    }
}

SearchManager::ElementList SearchManager::GetItemForTag(std::string_view input) {
    ElementList results;
    const std::string wanted = ToUpper(input);
    const auto& index = Data();
    // The length is counted in UTF-8 bytes.
    if (wanted.size() < 3 || index.empty()) return results;
    for (const auto& [tag, elements] : index) {
        // rfind from position 0 can match only at the start: "CAR" finds "CARS" but not "SCAR".
        if (tag.rfind(wanted, 0) == 0) results.insert(results.end(), elements.begin(), elements.end());
    }
    return results;
}

}  // namespace wobblo
