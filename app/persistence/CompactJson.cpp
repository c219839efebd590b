/*
 * Converts numbers between C++ and JSON without silent damage and writes JSON as compact text. The
 * readers throw std::invalid_argument on a value that does not fit instead of returning a
 * substitute.
 */
#include "app/persistence/CompactJson.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace wobblo {

// Goes through the shortest decimal text that restores the float, so 0.1f is stored as 0.1 and not
// 0.10000000149011612. Infinities and NaN become null, which ReadFloat rejects.
CompactJson::Json CompactJson::Float(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double wide = 0;
    std::from_chars(text, end, wide);
    return wide;
}

float CompactJson::ReadFloat(const Json& json) {
    if (!json.is_number()) throw std::invalid_argument("not a number: " + json.dump());
    return json.get<float>();
}

int CompactJson::ReadInt(const Json& json) {
    if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
            auto value = json.get<std::uint64_t>();
            if (value <= std::uint64_t(std::numeric_limits<int>::max())) return int(value);
        } else {
            auto value = json.get<std::int64_t>();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) return int(value);
        }
    } else if (json.is_number_float()) {
        double value = json.get<double>();
        // Whole values such as 3.0 pass and 3.5 does not. The range is checked before the cast,
        // because converting an out-of-range double to int is undefined.
        if (std::trunc(value) == value && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            return int(value);
        }
    }
    throw std::invalid_argument("not a 32-bit integer: " + json.dump());
}

std::string CompactJson::Dump(const Json& json) {
    // An indent of -1 keeps the output on one line, and the replace handler swaps invalid UTF-8
    // for U+FFFD where the default would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace wobblo
