#pragma once

namespace wobblo {

// The kind of a view-stack entry.
enum class UIType {
    // An overlay: the panel beneath stays visible.
    StackedView = 0,
    // A full view: the panel beneath is hidden while it is on top.
    NormalView = 1,
    // The root view of the stack.
    BaseView = 2,
};

}  // namespace wobblo
