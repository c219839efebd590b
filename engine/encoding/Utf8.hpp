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

// Editing helpers over UTF-8 text that never split a character. A stray byte counts as one
// character of its own.

// The start of the character before `index` (0 at the start).
std::size_t Utf8Previous(std::string_view text, std::size_t index);
// The index after the character that starts at `index` (the length at the end).
std::size_t Utf8Next(std::string_view text, std::size_t index);
// How many characters the text holds.
std::size_t Utf8Length(std::string_view text);
// The character that starts at `index`.
char32_t Utf8Decode(std::string_view text, std::size_t index);
void Utf8Append(std::string& out, char32_t c);

}  // namespace engine
