#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The values of a remote settings document: one JSON object of keys to booleans, numbers and texts.
// A typed read of a key that is missing, or that holds another kind of value, gives the fallback;
// for the second case it also says why in `problem` (when given).
class RemoteSettingsValues {
public:
    RemoteSettingsValues() = default;

    // The document's values, or none when the text is not one JSON object.
    static std::optional<RemoteSettingsValues> Parse(std::string_view text);

    bool Has(std::string_view key) const;
    bool GetBool(std::string_view key, bool fallback, std::string* problem = nullptr) const;
    long long GetInt(std::string_view key, long long fallback, std::string* problem = nullptr) const;
    double GetFloat(std::string_view key, double fallback, std::string* problem = nullptr) const;
    std::string GetString(std::string_view key, std::string_view fallback, std::string* problem = nullptr) const;

    std::size_t Count() const { return _values.size(); }
    const nlohmann::json& Document() const { return _values; }

private:
    const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json _values = nlohmann::json::object();
};

}  // namespace engine
