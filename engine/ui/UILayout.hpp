#pragma once

namespace engine {

class RectTransform;

// The layout pass. Widths first, then heights: sizes are asked for bottom-up, then size fitters
// and layout groups apply them top-down; at the end every transform follows its rectangle.
class UILayout {
public:
    // Lays out the tree under this rectangle at once, for code that needs the places right after
    // changing the children (a list that measures what it just filled).
    static void ForceRebuild(RectTransform& root);
    // The frame's pass over every root canvas, after fitting each to the screen.
    static void RunPass();
};

}  // namespace engine
