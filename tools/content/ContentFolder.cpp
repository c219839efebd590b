/*
 * Splits content addresses into an origin and a path inside the folder, and reads or looks up the
 * files behind such paths. PathOfUrl and OriginOfUrl both rely on PathStart for the split, so they
 * agree on where the origin ends. The lookups join the path to the root as given; the check on its
 * segments happens in PathOfUrl.
 */
#include "tools/content/ContentFolder.hpp"

#include "app/core/DocumentLimits.hpp"
#include "engine/encoding/JsonDepth.hpp"
#include "engine/net/StaticFileServer.hpp"
#include "engine/storage/AtomicFile.hpp"

#include <algorithm>
#include <system_error>

namespace wobblo::content {

namespace {

constexpr std::string_view kToken = engine::StaticFileServer::kOriginToken;

// Where the path starts: after the placeholder, or after scheme://host[:port].
std::optional<std::size_t> PathStart(std::string_view url) {
    if (url.starts_with(kToken)) return kToken.size();
    for (std::string_view scheme : {"https://", "http://"}) {
        if (!url.starts_with(scheme)) continue;
        std::size_t slash = url.find('/', scheme.size());
        // A scheme with no host, or a host with no path after it, is refused.
        if (slash == std::string_view::npos || slash == scheme.size()) return std::nullopt;
        return slash;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ContentFolder::PathOfUrl(std::string_view url) {
    auto start = PathStart(url);
    // The placeholder is accepted before what follows it is known, so the slash is checked here.
    // "{{origin}}/a/b.png" starts at 10 and gives "a/b.png".
    if (!start || *start >= url.size() || url[*start] != '/') return std::nullopt;
    std::string_view path = url.substr(*start + 1);
    if (path.empty() || path.find_first_of("?#\\") != std::string_view::npos) return std::nullopt;
    // Each segment must be a plain name: an address never leads out of the folder.
    std::size_t from = 0;
    // The equals sign matters: for "a/" the last round starts at the end, sees an empty segment
    // and refuses the path.
    while (from <= path.size()) {
        std::size_t end = path.find('/', from);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(from, end - from);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        from = end + 1;
    }
    return std::string(path);
}

std::string ContentFolder::OriginOfUrl(std::string_view url) {
    auto start = PathStart(url);
    return start ? std::string(url.substr(0, *start)) : std::string();
}

std::optional<std::string> ContentFolder::ReadText(const std::string& relativePath) const {
    auto bytes = engine::AtomicFile::Read(_root / relativePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool ContentFolder::Exists(const std::string& relativePath) const {
    std::error_code error;
    // With an error code the check returns false instead of throwing; a directory also gives
    // false.
    return std::filesystem::is_regular_file(_root / relativePath, error);
}

bool NestingAccepted(std::string_view text) { return engine::JsonNestingWithin(text, wobblo::DocumentLimits::MaxDepth); }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text is found everywhere, so the loop would not end.
    if (from.empty()) return text;
    // The search goes on after the inserted text, so replacing "a" by "aa" in "aba" gives "aabaa"
    // and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace wobblo::content
