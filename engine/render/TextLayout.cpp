/*
 * Breaks text into lines and shortens lines with an ellipsis, knowing the font only through the
 * caller's measure function. WrapLines splits the text into paragraphs, fills lines greedily with
 * words and passes each line to BreakWord, which moves full pieces into the result and leaves the
 * remainder for the next words to join. FitWithEllipsis works on one line by binary search. Both
 * step by whole characters, so a cut falls between them.
 */
#include "engine/render/TextLayout.hpp"

#include "engine/encoding/Utf8.hpp"

#include <algorithm>

namespace engine {
namespace {

// The views point into `text`, which must outlive them. Empty text gives one empty paragraph, and
// a final line break gives an empty last one.
std::vector<std::string_view> SplitParagraphs(std::string_view text) {
    std::vector<std::string_view> paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        paragraphs.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return paragraphs;
}

// No visible character is narrower than a pixel, so a piece of more characters than `maxWidth`
// never fits; counting first keeps a huge word from being measured whole.
bool Fits(std::string_view piece, int maxWidth, const MeasureText& measure) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < piece.size(); at = NextCharacter(piece, at))
        if (++characters > static_cast<std::size_t>(std::max(maxWidth, 0))) return false;
    return measure(piece) <= maxWidth;
}

// Cuts a word that does not fit a line into pieces that do, at least one character each.
void BreakWord(std::string& line, int maxWidth, const MeasureText& measure, std::vector<std::string>& lines,
               std::size_t maxLines) {
    while (lines.size() < maxLines && !Fits(line, maxWidth, measure)) {
        std::size_t fit = NextCharacter(line, 0);
        // A single character wider than the line stays whole; cutting it further is impossible and
        // the loop would not end.
        if (fit >= line.size()) break;
        // Grows the piece one character at a time: at 10 pixels each and a width of 35, "abcdefgh"
        // gives "abc" and "def", and "gh" stays in `line`.
        for (std::size_t next = NextCharacter(line, fit); next <= line.size(); next = NextCharacter(line, next)) {
            if (measure(std::string_view(line).substr(0, next)) > maxWidth) break;
            fit = next;
            if (next == line.size()) break;
        }
        if (fit >= line.size()) break;
        lines.push_back(line.substr(0, fit));
        line.erase(0, fit);
    }
}

}  // namespace

std::size_t NextCharacter(std::string_view text, std::size_t index) { return Utf8Next(text, index); }

std::vector<std::string> WrapLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                   std::size_t maxLines) {
    std::vector<std::string> lines;
    for (std::string_view paragraph : SplitParagraphs(text)) {
        if (lines.size() >= maxLines) break;
        // `measure` is not called on this path, so callers that only want line breaks may pass an
        // empty function.
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
            continue;
        }
        std::string line;
        bool lineStarted = false;
        std::size_t start = 0;
        // `<=` lets an empty paragraph go round once and yield its empty line.
        while (start <= paragraph.size() && lines.size() < maxLines) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string_view::npos) end = paragraph.size();
            const std::string_view word = paragraph.substr(start, end - start);
            // `lineStarted`, not an empty `line`, decides on the space, so leading and doubled
            // spaces survive within a line.
            std::string candidate = lineStarted ? line + " " + std::string(word) : std::string(word);
            if (!lineStarted || Fits(candidate, maxWidth, measure)) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
            lineStarted = true;
            BreakWord(line, maxWidth, measure, lines, maxLines);
            start = end + 1;
        }
        // With the limit reached, the unfinished line is dropped.
        if (lines.size() < maxLines) lines.push_back(std::move(line));
    }
    return lines;
}

std::string FitWithEllipsis(std::string_view line, int maxWidth, const MeasureText& measure) {
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    std::vector<std::size_t> ends;
    // One character more than the width has pixels is enough to know that the line is too long.
    const std::size_t limit = static_cast<std::size_t>(std::max(maxWidth, 0)) + 1;
    for (std::size_t at = 0; at < line.size() && ends.size() < limit;) ends.push_back(at = NextCharacter(line, at));
    const bool cut = !ends.empty() && ends.back() < line.size();
    if (!cut && measure(line) <= maxWidth) return std::string(line);
    // The longest start that fits with the ellipsis; widths grow with the length.
    std::size_t low = 0, high = ends.size();
    while (low < high) {
        // Rounds up so that `mid` is at least 1 and `low = mid` always advances. With 10 pixels
        // for each character and the ellipsis, width 35 and "abcdefgh", it tries 4, 2 and 3 and
        // keeps "ab…".
        const std::size_t mid = (low + high + 1) / 2;
        std::string candidate(line.substr(0, ends[mid - 1]));
        candidate += kEllipsis;
        if (measure(candidate) <= maxWidth) low = mid;
        else high = mid - 1;
    }
    std::string fitted(line.substr(0, low == 0 ? 0 : ends[low - 1]));
    fitted += kEllipsis;
    return fitted;
}

}  // namespace engine
