#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue/TaggedElement.hpp"

namespace wobblo {

// The process-wide tag index of search: upper-case tag to the elements that carry it, in the
// order their tags were first indexed.
class SearchManager {
public:
    using ElementList = std::vector<const TaggedElement*>;

    // The elements must outlive the index (the category system owns them).
    static void SetData(const std::vector<const TaggedElement*>& data, bool clearPreviousData);
    // Every element with a tag that begins with `input` (three characters at least, any letter
    // case); an element with several such tags is listed once per tag.
    static ElementList GetItemForTag(std::string_view input);

    static const nlohmann::ordered_map<std::string, ElementList>& SearchData() { return Data(); }

    // Upper case for ASCII and the accented letters of the Latin-1 range, in UTF-8.
    static std::string ToUpper(std::string_view text);

private:
    static nlohmann::ordered_map<std::string, ElementList>& Data();
};

}  // namespace wobblo
