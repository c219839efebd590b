#include "app/localization/LocalizationData.hpp"

namespace wobblo {

namespace GameData {
void from_json(const nlohmann::ordered_json& json, LocalizationData& data) {
    // Members that are missing keep their empty value; members of the wrong kind fail the read.
    if (auto it = json.find("Languages"); it != json.end()) it->get_to(data.Languages);
    auto bindings = [&json](const char* key, auto& into) {
        auto it = json.find(key);
        if (it == json.end()) return;
        for (auto entry = it->begin(); entry != it->end(); ++entry)
            into[entry.key()] = entry.value().template get<std::vector<std::string>>();
    };
    bindings("LocalizationTextBindings", data.LocalizationTextBindings);
    bindings("LocalizationAudioBindings", data.LocalizationAudioBindings);
}
}  // namespace GameData

}  // namespace wobblo
