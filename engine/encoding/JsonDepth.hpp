#pragma once

#include <string_view>

namespace engine {

// Whether no array or object in the JSON text is nested more than `limit` levels deep (the
// outermost counts as one). Looks only at brackets outside strings, so it answers for malformed
// text too, in one pass and without building anything: readers that recurse (copies, conversions,
// destructors) are safe on a text that passes.
bool JsonNestingWithin(std::string_view text, int limit);

}  // namespace engine
