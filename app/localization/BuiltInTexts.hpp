#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wobblo {

// The English of every text tag the app's own screens use. It is compiled in because some texts
// show before any table is on the device (the splash, a first start without network), and the
// served table's English column is made from it, so the two cannot drift apart.
struct BuiltInText {
    const char* tag;
    const char* english;
};

std::span<const BuiltInText> BuiltInTexts();
// The built-in English of `tag`, or none when the app has no such tag.
std::optional<std::string_view> BuiltInEnglish(std::string_view tag);
// An authored widget text for `tag`: "tag:English", which a LocalizedText on the widget resolves.
std::string Tagged(std::string_view tag);

}  // namespace wobblo
