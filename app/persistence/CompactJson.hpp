#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace wobblo {

// The save record's JSON text: no indentation, keys in the order they were set, numbers in their
// shortest round-trip form with ".0" on integral floats (a version 2 is written 2.0).
class CompactJson {
public:
    using Json = nlohmann::ordered_json;

    // A 32-bit float as a JSON number. JSON numbers are doubles; the double taken is the one the
    // float's own shortest text names, so 0.1f is written 0.1, not 0.10000000149011612.
    static Json Float(float value);
    // A JSON number read back as a 32-bit float; throws for anything else.
    static float ReadFloat(const Json& json);
    // A JSON number that holds a whole 32-bit value (2 or 2.0); throws for anything else.
    static int ReadInt(const Json& json);

    // Text that is not valid UTF-8 is written with replacement characters instead of failing.
    static std::string Dump(const Json& json);
};

}  // namespace wobblo
