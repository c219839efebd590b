#pragma once

namespace engine {

// Which way the screens read. Right to left mirrors every root canvas about its middle, so the
// layout, the hit tests and the drags all follow one map; the drawing turns each picture and
// text back so that nothing shown is mirrored (see Graphic::turnsWithLayout and
// RectTransform::keepsSides for the exceptions).
class LayoutDirection {
public:
    static bool RightToLeft() { return Flag(); }
    static void SetRightToLeft(bool rightToLeft) { Flag() = rightToLeft; }

private:
    static bool& Flag() {
        static bool rightToLeft = false;
        return rightToLeft;
    }
};

}  // namespace engine
