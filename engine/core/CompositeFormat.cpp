/*
 * Expands a format string around a single argument. FormatComposite copies literal text and splits
 * each braced item into index, alignment and specifier; numbers then go to FormatNumber, which
 * picks a standard specifier or hands the pattern to Custom. Failure travels back as an empty
 * optional, with the reason in the caller's error string, and drops the text built so far.
 */
#include "engine/core/CompositeFormat.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr const char* kMalformed = "Input string was not in a correct format.";

std::string Fixed(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts "," between groups of three digits of the whole part.
std::string Grouped(const std::string& number) {
    // The sign is copied apart, so that it does not count as a digit when the groups are formed.
    const std::size_t start = number[0] == '-' ? 1 : 0;
    std::size_t end = number.find('.');
    if (end == std::string::npos) end = number.size();
    std::string out = number.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out.push_back(number[i]);
        // Digits still to come before the point decide the comma: in "1234567.5" six are left
        // after the 1 and three after the 4, which gives "1,234,567.5".
        const std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out + number.substr(end);
}

// Gives none for a pattern with other characters, a second point or a comma among the decimals.
// For example, 1234.5 with "#,##0.0#" is first printed as "1234.50", loses its optional last zero
// and is grouped to "1,234.5".
std::optional<std::string> Custom(double value, std::string_view pattern) {
    for (char c : pattern)
        if (std::string_view("0#,.").find(c) == std::string_view::npos) return std::nullopt;
    const std::size_t dot = pattern.find('.');
    const std::string_view whole = pattern.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    if (fraction.find_first_of(",.") != std::string_view::npos) return std::nullopt;
    const int minDecimals = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
    const int maxDecimals = static_cast<int>(fraction.size());
    const int minWhole = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
    // The sign is left out here and put back at the end, so padding and grouping see digits only.
    std::string text = Fixed(std::abs(value), maxDecimals);
    // Optional decimals ("#") go when they are zeros.
    if (maxDecimals > minDecimals) {
        // There is at least one decimal here, so the point exists. With "0.##", 3 becomes "3.00",
        // is cut back to "3." and then loses the bare point.
        std::size_t keep = text.find('.') + 1 + static_cast<std::size_t>(minDecimals);
        while (text.size() > keep && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    std::size_t point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string rest = point == std::string::npos ? "" : text.substr(point);
    // A whole part of zero disappears unless the pattern asks for a digit: 0.5 with "#.##" gives
    // ".5".
    if (integer == "0" && minWhole == 0) integer.clear();
    while (static_cast<int>(integer.size()) < minWhole) integer.insert(integer.begin(), '0');
    // Grouping comes after the zero padding so that added zeros are grouped too: 7 with "0,000"
    // gives "0,007".
    if (whole.find(',') != std::string_view::npos && !integer.empty()) integer = Grouped(integer);
    std::string result = integer + rest;
    if (result.empty()) result = "0";
    // The sign depends on the rounded digits, so -0.004 with "0.00" gives "0.00" and not "-0.00".
    const bool negative = value < 0 && result.find_first_not_of("0.,") != std::string::npos;
    return (negative ? "-" : "") + result;
}

std::optional<std::string> FormatNumber(const MemberValue& value, std::string_view spec, std::string& error) {
    // The value must hold a long long or a double, since std::get throws for anything else;
    // FormatComposite checks this before calling.
    const bool whole = std::holds_alternative<long long>(value);
    const double number = whole ? static_cast<double>(std::get<long long>(value)) : std::get<double>(value);
    if (spec.empty()) return ToText(value);
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    const std::string_view digits = spec.substr(1);
    // A standard specifier is one known letter, in either case, with at most two digits after it.
    // Anything else, such as "0.00", is tried as a custom pattern.
    bool standard = std::string_view("FNDPEGX").find(kind) != std::string_view::npos && digits.size() <= 2;
    for (char c : digits) standard = standard && std::isdigit(static_cast<unsigned char>(c));
    if (!standard) {
        if (auto custom = Custom(number, spec)) return custom;
        error = "Format specifier was invalid.";
        return std::nullopt;
    }
    // -1 marks a precision that was not given, so that each specifier can apply its own default.
    // Two digits at most cannot overflow stoi.
    const int precision = digits.empty() ? -1 : std::stoi(std::string(digits));
    switch (kind) {
        case 'F': return Fixed(number, precision < 0 ? 2 : precision);
        case 'N': return Grouped(Fixed(number, precision < 0 ? 2 : precision));
        // The value is scaled before rounding: 0.256 with "P0" gives "26 %".
        case 'P': return Grouped(Fixed(number * 100, precision < 0 ? 2 : precision)) + " %";
        case 'E': {
            char text[64];
            std::snprintf(text, sizeof text, spec[0] == 'e' ? "%.*e" : "%.*E", precision < 0 ? 6 : precision, number);
            return text;
        }
        case 'G': {
            char text[64];
            // An explicit precision of 0 counts as not given and also means 15 significant digits.
            std::snprintf(text, sizeof text, "%.*g", precision <= 0 ? 15 : precision, number);
            return text;
        }
        case 'D':
        case 'X': {
            if (!whole) {
                error = "Format specifier was invalid.";
                return std::nullopt;
            }
            const long long integer = std::get<long long>(value);
            char text[48];
            // The precision counts digits while printf's width includes the sign, so a negative
            // number gets one more column: -42 with "D5" gives "-00042".
            if (kind == 'D') std::snprintf(text, sizeof text, "%0*lld", precision < 0 ? 1 : precision + (integer < 0), integer);
            else std::snprintf(text, sizeof text, spec[0] == 'x' ? "%0*llx" : "%0*llX", precision < 0 ? 1 : precision,
                               static_cast<unsigned long long>(integer));
            return text;
        }
    }
    error = "Format specifier was invalid.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format, const MemberValue& argument, std::string& error) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            error = kMalformed;
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            error = kMalformed;
            return std::nullopt;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        // Leaves the index on the closing brace, so the loop's own increment moves past the whole
        // item.
        i = close;
        std::string_view spec;
        // The specifier must be split off before the alignment is looked for; otherwise the comma
        // in "{0:#,##0}" would be taken for the start of a width.
        if (std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string width(item.substr(comma + 1));
            item = item.substr(0, comma);
            char* end = nullptr;
            const long parsed = std::strtol(width.c_str(), &end, 10);
            // Rejects an empty width, trailing characters as in "{0,5x}", and widths beyond 1000
            // in either direction.
            if (width.empty() || *end != '\0' || std::abs(parsed) > 1000) {
                error = kMalformed;
                return std::nullopt;
            }
            alignment = static_cast<int>(parsed);
        }
        if (item.empty() || item.find_first_not_of("0123456789 ") != std::string_view::npos) {
            error = kMalformed;
            return std::nullopt;
        }
        // "{00}" names the argument as well as "{0}" does, while "{1}" is well formed but out of
        // range and gets its own message.
        if (item.find_first_not_of("0 ") != std::string_view::npos) {
            error = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
            return std::nullopt;
        }
        std::optional<std::string> text;
        if (std::holds_alternative<long long>(argument) || std::holds_alternative<double>(argument)) {
            text = FormatNumber(argument, spec, error);
            if (!text) return std::nullopt;
        } else {
            // Values that are not numbers ignore the specifier but still take the alignment.
            text = ToText(argument);
        }
        // A positive alignment pads on the left, a negative one on the right: 2.5 in "{0,6:F1}"
        // gets three leading spaces. Longer text is never cut.
        const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        if (text->size() < width) {
            if (alignment > 0) text->insert(0, width - text->size(), ' ');
            else text->append(width - text->size(), ' ');
        }
        out += *text;
    }
    return out;
}

}  // namespace engine
