#include "app/content/SampleContentDates.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace wobblo {
namespace {

constexpr std::string_view kKey = "\"UploadDate\"";
constexpr long long kDay = 86400;

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the digits of one date are in the document.
struct DateAt {
    std::size_t begin;
    std::size_t end;
    long long seconds;
};

// The date after the key at `at`: whole seconds, as a text or as a number; none for anything else.
std::optional<DateAt> DateAfterKey(const std::string& document, std::size_t at) {
    std::size_t i = at + kKey.size();
    while (i < document.size() && IsJsonSpace(document[i])) ++i;
    if (i >= document.size() || document[i] != ':') return std::nullopt;
    ++i;
    while (i < document.size() && IsJsonSpace(document[i])) ++i;
    const bool quoted = i < document.size() && document[i] == '"';
    if (quoted) ++i;
    std::size_t end = i;
    while (end < document.size() && document[end] >= '0' && document[end] <= '9') ++end;
    if (end == i) return std::nullopt;
    if (quoted && (end >= document.size() || document[end] != '"')) return std::nullopt;
    long long seconds = 0;
    auto [last, error] = std::from_chars(document.data() + i, document.data() + end, seconds);
    if (error != std::errc() || last != document.data() + end) return std::nullopt;
    return DateAt{i, end, seconds};
}

}  // namespace

std::string MoveUploadDatesToServingDay(std::string document, long long now) {
    std::vector<DateAt> dates;
    for (std::size_t at = document.find(kKey); at != std::string::npos; at = document.find(kKey, at + kKey.size())) {
        if (auto date = DateAfterKey(document, at)) dates.push_back(*date);
    }
    if (dates.empty()) return document;
    const long long newest =
        std::max_element(dates.begin(), dates.end(), [](const DateAt& a, const DateAt& b) { return a.seconds < b.seconds; })
            ->seconds;
    // Whole days, so that every request of one day gets the same document.
    const long long shift = now > newest ? (now - newest) / kDay * kDay : 0;
    if (shift == 0) return document;
    // From the back, so that a longer number does not move the places still to be written.
    for (auto date = dates.rbegin(); date != dates.rend(); ++date)
        document.replace(date->begin, date->end - date->begin, std::to_string(date->seconds + shift));
    return document;
}

}  // namespace wobblo
