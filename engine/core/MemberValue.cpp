/*
 * Converts dynamically typed member values from one kind to another and renders them as text. A
 * conversion returns the value as it is when the kinds already match; otherwise it picks a branch
 * by the target kind and reads whichever alternative the source holds. Text goes through the local
 * number and colour parsers, which yield nothing on malformed input. That emptiness travels up as
 * the failed result, and only then is the error message put together.
 */
#include "engine/core/MemberValue.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Once a non-blank character is found the backward search must find one too, so the length is at
// least 1: " 5 " gives first 1, last 1, length 1. Blank text returns early, as npos would spoil
// the subtraction.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> ParseNumber(const std::string& text) {
    const std::string trimmed = Trim(text);
    double number = 0;
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    // The whole trimmed text has to be consumed, so "1.5x" is refused rather than read as 1.5.
    // from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<Color> ParseColor(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.size() != 7 && trimmed.size() != 9) return std::nullopt;
    if (trimmed[0] != '#') return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(trimmed.data() + 1, trimmed.data() + trimmed.size(), value, 16);
    // Stopping early means a non-hex character, as in "#12G456".
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    if (trimmed.size() == 7) return Color::FromHex(value);
    // Eight digits carry alpha in the lowest byte: "#FF880080" parses to 0xFF880080, which splits
    // into the colour 0xFF8800 and alpha 0x80.
    return Color::FromHex(value >> 8, static_cast<std::uint8_t>(value & 0xFF));
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3", not
// "0.30000000000000004".
std::string NumberText(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

// Clamping comes first so that an out-of-range channel still fits two hex digits; 0.5 gives 127.5,
// which rounds to 128.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Void: return "Void";
        case ValueType::Boolean: return "Boolean";
        case ValueType::Int: return "Int";
        case ValueType::Float: return "Float";
        case ValueType::String: return "String";
        case ValueType::Color: return "Color";
    }
    return "Void";
}

ValueType TypeOf(const MemberValue& value) {
    // Indexed by the variant's alternative number, so this order must follow the alternatives of
    // MemberValue exactly.
    static constexpr ValueType types[] = {ValueType::Void, ValueType::Boolean, ValueType::Int,
                                          ValueType::Float, ValueType::String, ValueType::Color};
    return types[value.index()];
}

std::string ToText(const MemberValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double v) const { return NumberText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Color& c) const {
            char text[12];
            std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
            return text;
        }
    };
    return std::visit(Visitor{}, value);
}

// `error` may be null and is written only on failure. A success leaves its old content alone, so
// judge the outcome by the returned optional.
std::optional<MemberValue> ConvertValue(const MemberValue& value, ValueType type, std::string* error) {
    const ValueType from = TypeOf(value);
    if (from == type) return value;
    std::optional<MemberValue> converted;
    if (from == ValueType::Void) {
        switch (type) {
            case ValueType::Boolean: converted = false; break;
            case ValueType::Int: converted = 0LL; break;
            case ValueType::Float: converted = 0.0; break;
            case ValueType::String: converted = std::string(); break;
            case ValueType::Color: converted = Color::Clear(); break;
            case ValueType::Void: converted = value; break;
        }
    } else if (type == ValueType::String) {
        converted = ToText(value);
    } else if (type == ValueType::Boolean) {
        if (const auto* whole = std::get_if<long long>(&value)) converted = *whole != 0;
        else if (const auto* number = std::get_if<double>(&value)) converted = *number != 0;
        else if (const auto* text = std::get_if<std::string>(&value)) {
            // Case and outer blanks don't matter, so " TRUE " is true. Text such as "2" fails,
            // although the number 2 converts to true.
            const std::string word = Lower(Trim(*text));
            if (word == "true" || word == "1") converted = true;
            else if (word == "false" || word == "0") converted = false;
        }
    } else if (type == ValueType::Int) {
        std::optional<double> number;
        if (const auto* on = std::get_if<bool>(&value)) number = *on ? 1 : 0;
        else if (const auto* real = std::get_if<double>(&value)) number = *real;
        else if (const auto* text = std::get_if<std::string>(&value)) number = ParseNumber(*text);
        // The bound stays below the long long limit of about 9.22e18, past which llround has no
        // defined result. Halves round away from zero: "2.5" becomes 3 and -2.5 becomes -3.
        if (number && std::abs(*number) < 9.2e18) converted = static_cast<long long>(std::llround(*number));
    } else if (type == ValueType::Float) {
        if (const auto* on = std::get_if<bool>(&value)) converted = *on ? 1.0 : 0.0;
        else if (const auto* whole = std::get_if<long long>(&value)) converted = static_cast<double>(*whole);
        else if (const auto* text = std::get_if<std::string>(&value)) {
            if (auto number = ParseNumber(*text)) converted = *number;
        }
    } else if (type == ValueType::Color) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (auto color = ParseColor(*text)) converted = *color;
        }
    }
    // Pairs that no branch handles, such as a colour to a number or a value to Void, also arrive
    // here empty.
    if (!converted && error != nullptr)
        *error = std::string("cannot convert ") + ValueTypeName(from) + " \"" + ToText(value) + "\" to " + ValueTypeName(type);
    return converted;
}

}  // namespace engine
