#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace wobblo {

// Scroll direction of a list: towards higher element indices (content moving up or left), towards
// lower ones, or none yet.
inline constexpr int TowardsHigherIndices = -1;
inline constexpr int TowardsLowerIndices = 1;

// The direction a velocity implies; a zero velocity keeps `current`. The lower-index test runs
// last, so a diagonal such as (1, 1) counts as towards lower indices.
int DirectionFromVelocity(engine::Vector2 velocity, int current);

// A cell's element index, read back from its name; a name that is not a decimal number reads as 0.
int IndexFromName(std::string_view name);

// Whether `box` overlaps `viewport` (both in the viewport's space); touching edges overlap.
bool BoxesOverlap(const engine::Rect& viewport, const engine::Rect& box);

// What a list derives from its template and content before it creates cells.
struct ListMetrics {
    engine::Vector2 spacing;
    float elementWidth = 0;
    float elementHeight = 0;
    int numberOfRows = 0;
    int numberOfColumns = 0;
};

// A linear list: pitches include the spacing and both paddings of their axis.
ListMetrics MeasureLinearList(engine::Vector2 templateSize, float spacing, const engine::RectOffset& padding,
                              engine::Vector2 contentSize, bool vertical);
// A grid: pitches are cell plus spacing; a fixed count on the cross axis wins over what fits.
ListMetrics MeasureGrid(engine::Vector2 cellSize, engine::Vector2 spacing, engine::GridLayoutGroup::Constraint constraint,
                        int constraintCount, engine::Vector2 contentSize, bool vertical);

// Length of the content along the scroll axis. The linear form adds half a spacing per element on
// top of a pitch that already holds one, as the list has always sized itself.
float LinearContentLength(float pitch, float spacing, int count);
float GridContentLength(float pitch, int count, int lineLength);

// One recycling step of a linear list.
struct ListRecycle {
    enum class Move { None, FirstToEnd, LastToFront };
    Move move = Move::None;
    // The element index the moved cell takes.
    int index = 0;
};
// Towards higher indices the first cell goes after the last once it is out of view, while
// elements remain; otherwise the last goes before the first while indices above 0 remain.
ListRecycle DecideListRecycle(int dir, int firstIndex, int lastIndex, int total, bool firstVisible,
                              bool lastVisible);

// One recycling step of a grid: the index the first moved cell takes (the next ones count up
// towards higher indices, down otherwise), or nothing. `leavingLineOutOfView` is about the first
// line towards higher indices and the last line otherwise; an absent index means the line has no
// active cell.
std::optional<int> DecideGridRecycle(int dir, std::optional<int> lastActiveOfLastLine,
                                     std::optional<int> firstActiveOfFirstLine, bool leavingLineOutOfView, int total);

}  // namespace wobblo
