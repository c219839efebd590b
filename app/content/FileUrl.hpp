#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/Enumerations.hpp"

namespace wobblo {

// A URL as the file cache knows it, classified, made absolute and hashed once. What the last
// segment of its path says about the file: "page.png" is the file name "page", the format "png"
// and the kind Image (both texts unescaped).
struct FileUrl {
    std::string absolute;
    std::string name;
    std::string format;
    EFileType kind = EFileType::Invalid;
    // Names the cached file, a one-URL batch and everything the child made of the picture (FileIdOf).
    std::string id;
    // save folder / kind / id "." format, in the save folder of the moment it was classified.
    std::filesystem::path cachePath;
};

// A classified URL, or why the URL cannot be given a kind at all.
struct FileUrlResult {
    std::optional<FileUrl> url;
    std::string error;

    explicit operator bool() const { return url.has_value(); }
    const FileUrl& operator*() const { return *url; }
    const FileUrl* operator->() const { return &*url; }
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

// The URL's last path segment split at every ".": the first piece is the name, the second the
// format. An error when the segment has no ".", because such a URL cannot be given a kind at all.
FileUrlResult ClassifyFileUrl(std::string_view url);
// The same with the save folder already known: a batch of thousands classifies each URL without
// asking the file system for the folder each time.
FileUrlResult ClassifyFileUrl(std::string_view url, const std::filesystem::path& saveFolder);

// The identifier of a URL: GenerateUniqueId of its absolute form without the origin (path, query
// and fragment). A content server that moves, or the bundled one on another port, keeps every
// name, so what was cached and coloured is found again; two servers that hold the same path share it.
std::string FileIdOf(std::string_view url);

// The names earlier versions gave the same URL's files, other than FileIdOf: from the whole
// absolute form (cached files) and from the text as the catalogue wrote it (saved pictures).
std::vector<std::string> LegacyFileIdsOf(std::string_view url);

// Gives folder / legacy id + suffix the name folder / id + suffix when only the older file is
// there, so files kept by earlier versions stay readable. True when the file now has its name.
bool AdoptLegacyName(const std::filesystem::path& folder, std::string_view url, std::string_view suffix);

// The member name of the kind ("Image"), which is also the name of its cache folder.
std::string KindName(EFileType kind);

}  // namespace wobblo
