/*
 * Gives typed reads over one parsed JSON object. Parse is the way in for a document; each getter
 * then looks its key up through Find, checks the kind of the value and either converts it or goes
 * through Mismatch, which words the problem and hands back the fallback. A missing key gives the
 * fallback without a problem.
 */
#include "engine/services/RemoteSettingsValues.hpp"

namespace engine {
namespace {

// T follows the fallback, so a getter can return the call directly. For a key "ads" holding "yes",
// GetBool's problem reads: remote setting "ads" holds string, not a boolean.
template <class T>
T Mismatch(std::string_view key, const char* wanted, const nlohmann::json& found, T fallback, std::string* problem) {
    if (problem != nullptr)
        *problem = "remote setting \"" + std::string(key) + "\" holds " + found.type_name() + ", not " + wanted;
    return fallback;
}

}  // namespace

std::optional<RemoteSettingsValues> RemoteSettingsValues::Parse(std::string_view text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, broken text parses to a discarded value, which is no object
    // either, so this one test covers both cases.
    if (!document.is_object()) return std::nullopt;
    RemoteSettingsValues values;
    values._values = std::move(document);
    return values;
}

// The pointer leads into _values and is good only while that stays unchanged.
const nlohmann::json* RemoteSettingsValues::Find(std::string_view key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &*found;
}

bool RemoteSettingsValues::Has(std::string_view key) const { return Find(key) != nullptr; }

bool RemoteSettingsValues::GetBool(std::string_view key, bool fallback, std::string* problem) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) return Mismatch(key, "a boolean", *value, fallback, problem);
    return value->get<bool>();
}

long long RemoteSettingsValues::GetInt(std::string_view key, long long fallback, std::string* problem) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    if (value->is_number_integer()) return value->get<long long>();
    // 3.0 is a whole number written the way some editors write every number.
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The range test must come first, because casting a double that long long cannot hold is
        // undefined; 9.2e18 lies just below the limit of about 9.223e18. The cast back then finds
        // fractions: 2.5 becomes 2, which differs, so it is a mismatch.
        if (number >= -9.2e18 && number <= 9.2e18 && number == static_cast<double>(static_cast<long long>(number)))
            return static_cast<long long>(number);
    }
    return Mismatch(key, "a whole number", *value, fallback, problem);
}

double RemoteSettingsValues::GetFloat(std::string_view key, double fallback, std::string* problem) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return fallback;
    // Whole numbers pass too: 3 reads as 3.0.
    if (!value->is_number()) return Mismatch(key, "a number", *value, fallback, problem);
    return value->get<double>();
}

std::string RemoteSettingsValues::GetString(std::string_view key, std::string_view fallback,
                                            std::string* problem) const {
    const nlohmann::json* value = Find(key);
    if (value == nullptr) return std::string(fallback);
    if (!value->is_string()) return Mismatch(key, "a text", *value, std::string(fallback), problem);
    return value->get<std::string>();
}

}  // namespace engine
