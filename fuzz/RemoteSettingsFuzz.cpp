#include "engine/services/RemoteSettingsValues.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Any bytes as a fetched remote settings document. Each typed read of each key gives the
// document's value when it is of that kind and otherwise the fallback with a reason, never both.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = engine::RemoteSettingsValues::Parse(text);
    if (!values) return 0;
    for (const auto& [key, value] : values->Document().items()) {
        std::string problem;
        const bool flag = values->GetBool(key, false, &problem);
        if (value.is_boolean() != problem.empty() || (value.is_boolean() && flag != value.get<bool>())) std::abort();

        problem.clear();
        const std::string textValue = values->GetString(key, "fallback", &problem);
        if (value.is_string() != problem.empty() || (!value.is_string() && textValue != "fallback")) std::abort();

        problem.clear();
        const double number = values->GetFloat(key, -1.5, &problem);
        if (value.is_number() != problem.empty() || (!value.is_number() && number != -1.5)) std::abort();

        problem.clear();
        const long long whole = values->GetInt(key, 7, &problem);
        if (value.is_number_integer() && (!problem.empty() || whole != value.get<long long>())) std::abort();
        if (!value.is_number() && (problem.empty() || whole != 7)) std::abort();
        if (!values->Has(key)) std::abort();
    }
    std::string problem;
    if (values->GetBool("\x01missing", true, &problem) != true || !problem.empty()) std::abort();
    return 0;
}
