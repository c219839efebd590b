/*
 * Produces the current Unix time as text and subtracts two such texts, parsing both through one
 * strict helper.
 */
#include "app/core/DateTimeExtensions.hpp"

#include <charconv>
#include <chrono>
#include <stdexcept>

namespace wobblo {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Outer white space goes first, then one plus sign. The plus in "+-5" is kept on purpose, so that
// from_chars rejects it.
double ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses trailing characters, so "12abc" throws instead of giving 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
    }
    return value;
}

}  // namespace

std::string DateTimeExtensions::GetCurrentUnixTime() {
    auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(seconds.count());
}

double DateTimeExtensions::DifferenceBetweenTwoUnixTime(std::string_view laterUnixTime,
                                                        std::string_view formerUnixTime) {
    // "1700000060.5" and "1700000000" give 60.5; swapped arguments give a negative result.
    return ParseDecimal(laterUnixTime) - ParseDecimal(formerUnixTime);
}

}  // namespace wobblo
