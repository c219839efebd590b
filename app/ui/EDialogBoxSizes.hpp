/*
 * Pairs each dialog size with its name and its margins as text, so that code can look the margins
 * up from the enum value. With "650|100", a canvas of 1920 by 1080 leaves a box of 1270 by 980.
 */
#pragma once

#include <array>

#include "app/core/EnumDescriptions.hpp"

namespace wobblo {

// Margins of the dialog box: "horizontal|vertical" in canvas units, taken off the canvas size.
enum class EDialogBoxSizes {
    Small_Portait = 0,
    Medium_Portrait = 1,
    Large_Portrait = 2,
    Small_Landscape = 3,
    Medium_Landscape = 4,
    Large_Landscape = 5,
};

template <>
struct EnumDescriptions<EDialogBoxSizes> {
    // The array length has to grow with the enum: a seventh row does not compile until it is
    // raised.
    static constexpr std::array<EnumMember<EDialogBoxSizes>, 6> Members{{
        {EDialogBoxSizes::Small_Portait, "Small_Portait", "200|250"},
        {EDialogBoxSizes::Medium_Portrait, "Medium_Portrait", "150|175"},
        {EDialogBoxSizes::Large_Portrait, "Large_Portrait", "100|25"},
        {EDialogBoxSizes::Small_Landscape, "Small_Landscape", "1000|150"},
        {EDialogBoxSizes::Medium_Landscape, "Medium_Landscape", "650|100"},
        {EDialogBoxSizes::Large_Landscape, "Large_Landscape", "350|50"},
    }};
};

}  // namespace wobblo
