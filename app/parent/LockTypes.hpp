#pragma once

namespace wobblo {

// The two kinds of parental gate: hold a button down, or type the digits of three number words.
enum class LockTypes { Timer = 0, Number = 1 };

}  // namespace wobblo
