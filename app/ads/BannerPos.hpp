#pragma once

namespace wobblo {

// Where a banner strip sits on the screen.
enum class BannerPos { TOP = 0, BOTTOM = 1 };

}  // namespace wobblo
