/*
 * Does the arithmetic of the recycling lists in functions without state: the caller passes sizes,
 * indices and visibility, and applies the result itself. The Measure functions give the pitch of a
 * cell and how many fit, the ContentLength functions turn a pitch into a content size, and the
 * Decide functions give the index a moved cell takes or report that nothing moves.
 */
#include "app/ui/lists/ListAlgorithms.hpp"

#include <charconv>
#include <cmath>

namespace wobblo {

int DirectionFromVelocity(engine::Vector2 velocity, int current) {
    if (velocity.x * velocity.x + velocity.y * velocity.y <= 0) return current;
    int dir = current;
    if (velocity.y > 0 || velocity.x < 0) dir = TowardsHigherIndices;
    if (velocity.y < 0 || velocity.x > 0) dir = TowardsLowerIndices;
    return dir;
}

int IndexFromName(std::string_view name) {
    int value = 0;
    const char* begin = name.data();
    const char* end = begin + name.size();
    // from_chars accepts a minus sign but no plus, so one leading plus is skipped here: "+7" reads
    // as 7 and "-3" as -3.
    if (begin != end && *begin == '+') ++begin;
    const auto [at, error] = std::from_chars(begin, end, value);
    // The whole name has to be consumed, so "12a" gives 0, as do an empty name and a number too
    // large for int.
    return error == std::errc{} && at == end && begin != end ? value : 0;
}

bool BoxesOverlap(const engine::Rect& viewport, const engine::Rect& box) {
    return !(box.xMax() < viewport.x || box.x > viewport.xMax() || box.y > viewport.yMax() || box.yMax() < viewport.y);
}

ListMetrics MeasureLinearList(engine::Vector2 templateSize, float spacing, const engine::RectOffset& padding,
                              engine::Vector2 contentSize, bool vertical) {
    ListMetrics m;
    m.spacing = vertical ? engine::Vector2{0, spacing} : engine::Vector2{spacing, 0};
    const float along = vertical ? m.spacing.y : m.spacing.x;
    // The spacing of the scroll axis goes into both pitches. A 100 by 40 template with spacing 10
    // and 5 of padding on each side gives 120 by 60, so content 300 high holds 5 rows.
    m.elementWidth = templateSize.x + along + padding.Horizontal();
    m.elementHeight = templateSize.y + along + padding.Vertical();
    m.numberOfColumns = m.elementWidth > 0 ? static_cast<int>(std::floor(contentSize.x / m.elementWidth)) : 0;
    m.numberOfRows = m.elementHeight > 0 ? static_cast<int>(std::floor(contentSize.y / m.elementHeight)) : 0;
    return m;
}

ListMetrics MeasureGrid(engine::Vector2 cellSize, engine::Vector2 spacing, engine::GridLayoutGroup::Constraint constraint,
                        int constraintCount, engine::Vector2 contentSize, bool vertical) {
    using Constraint = engine::GridLayoutGroup::Constraint;
    ListMetrics m;
    m.spacing = spacing;
    m.elementWidth = cellSize.x + spacing.x;
    m.elementHeight = cellSize.y + spacing.y;
    // A pitch of 0 or less counts as nothing fitting, which avoids a division by zero.
    const auto fit = [](float length, float pitch) { return pitch > 0 ? static_cast<int>(std::floor(length / pitch)) : 0; };
    m.numberOfRows = fit(contentSize.y, m.elementHeight);
    m.numberOfColumns = fit(contentSize.x, m.elementWidth);
    if (vertical && constraint == Constraint::FixedColumnCount) m.numberOfColumns = constraintCount;
    if (!vertical && constraint == Constraint::FixedRowCount) m.numberOfRows = constraintCount;
    return m;
}

float LinearContentLength(float pitch, float spacing, int count) {
    // Pitch 60, spacing 10 and 4 elements give 240 + 20 = 260.
    return pitch * static_cast<float>(count) + spacing * static_cast<float>(count) * 0.5f;
}

float GridContentLength(float pitch, int count, int lineLength) {
    if (lineLength <= 0) return 0;
    // A partly filled last line takes a full pitch: 10 cells in lines of 3 need 4 lines.
    return pitch * std::ceil(static_cast<float>(count) / static_cast<float>(lineLength));
}

ListRecycle DecideListRecycle(int dir, int firstIndex, int lastIndex, int total, bool firstVisible,
                              bool lastVisible) {
    if (dir == TowardsHigherIndices) {
        const int next = lastIndex + 1;
        // With 20 elements, a last index of 18 still yields 19, while 19 stops the recycling at
        // the end of the list.
        if (!firstVisible && next < total) return {ListRecycle::Move::FirstToEnd, next};
        return {};
    }
    const int prev = firstIndex - 1;
    if (!lastVisible && prev >= 0) return {ListRecycle::Move::LastToFront, prev};
    return {};
}

std::optional<int> DecideGridRecycle(int dir, std::optional<int> lastActiveOfLastLine,
                                     std::optional<int> firstActiveOfFirstLine, bool leavingLineOutOfView, int total) {
    if (dir == TowardsHigherIndices) {
        const int next = lastActiveOfLastLine ? *lastActiveOfLastLine + 1 : 0;
        // Only the first index is returned: if the last line ends at 11, the leaving line restarts
        // at 12, provided total is above 12.
        if (leavingLineOutOfView && next < total) return next;
        return std::nullopt;
    }
    const int prev = firstActiveOfFirstLine ? *firstActiveOfFirstLine - 1 : 0;
    if (leavingLineOutOfView && prev >= 0) return prev;
    return std::nullopt;
}

}  // namespace wobblo
