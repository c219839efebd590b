/*
 * Reads a page's two picture paths: a missing or null field stays empty, while a field that is not
 * a string, or data that is empty or not an object, rejects the whole page.
 */
#include "app/colouring/ColoringBookData.hpp"

namespace wobblo::GameData {

std::optional<ColoringBookData> ColoringBookData::FromJson(const nlohmann::ordered_json& data) {
    if (!data.is_object() || data.empty()) return std::nullopt;
    ColoringBookData page;
    for (auto [key, field] : {std::pair{"Outline", &page.Outline}, std::pair{"Region", &page.Region}}) {
        auto it = data.find(key);
        if (it == data.end() || it->is_null()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return page;
}

}  // namespace wobblo::GameData
