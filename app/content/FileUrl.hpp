#pragma once

#include <string>
#include <string_view>

#include "app/core/Enumerations.hpp"

namespace wobblo {

// What the last segment of a URL's path says about the file: "page.png" is the file name "page",
// the format "png" and the kind Image. Both texts are unescaped.
struct FileUrlParts {
    std::string name;
    std::string format;
    EFileType kind = EFileType::Invalid;
};

// The absolute, normalized form of a URL, the text that names its cached file: scheme and host in
// lower case, the scheme's default port dropped, dot segments removed, an empty path made "/", and
// every byte that may not appear in a URL percent-escaped (escapes already there are kept, so the
// form of a normalized URL is itself). A text without a scheme is returned trimmed, as it is.
std::string AbsoluteUrl(std::string_view url);

// Percent-escapes decoded; a "%" not followed by two hexadecimal digits stays as it is.
std::string UnescapeUrl(std::string_view text);

// The URL up to its first "?".
std::string_view WithoutQuery(std::string_view url);

// The path part of a URL (the whole text up to "?" or "#" when it has no scheme).
std::string_view UrlPath(std::string_view url);

// The kind whose extensions (EFileType descriptions) hold "." + format; Invalid when none does.
// Matching is exact: "PNG" and "jpeg" are Invalid.
EFileType FileTypeOfFormat(std::string_view format);

// The parts of the URL's last path segment, split at every ".": the first piece is the name, the
// second the format. Throws std::invalid_argument when the segment has no ".", because such a URL
// cannot be given a kind at all.
FileUrlParts ClassifyFileUrl(std::string_view url);

// The member name of the kind ("Image"), which is also the name of its cache folder.
std::string KindName(EFileType kind);

}  // namespace wobblo
