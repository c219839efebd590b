#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Replaces each ill-formed sequence by U+FFFD (one per maximal bad subpart, as browsers do), so a
// stray byte costs only its own character. Returns how many replacements were made; well-formed
// text is left untouched and not copied.
std::size_t RepairUtf8(std::string& text);

}  // namespace engine
