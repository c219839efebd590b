/*
 * Brings URLs to one spelling and derives from it where a file lies in the cache: its identifier,
 * format, kind and path. AbsoluteUrl does the normalising, WithoutOrigin then drops scheme and
 * host, and the rest is hashed, so a file keeps its identifier when its server's address changes.
 * ClassifyFileUrl puts these steps together, and FileIdOf repeats only the hashing part, so both
 * must use the same formula. The legacy functions know the earlier ways of hashing and rename
 * files stored under them.
 */
#include "app/content/FileUrl.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "app/core/Utilities.hpp"

namespace wobblo {
namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Expects a digit that IsHex accepted; 'F' becomes 'f' - 'a' + 10 = 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Control characters, the space and every byte from 0x7F up are escaped, so a UTF-8 letter becomes
// one escape per byte. '%' is not listed because Escape has to look at what follows it.
bool MustEscape(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
            return true;
        default:
            return false;
    }
}

// Escapes what may not stand in a URL; an escape that is already there keeps its meaning, with
// its digits in upper case, so that escaping twice changes nothing.
std::string Escape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Both digits must lie within the text, otherwise the '%' counts as a plain character and
        // is escaped itself: "%c3 %" becomes "%C3%20%25".
        if (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            out += '%';
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2])));
            i += 2;
        } else if (c == '%' || MustEscape(c)) {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// RFC 3986, 5.2.4, on a path that starts with "/".
std::string RemoveDotSegments(std::string_view path) {
    // "/a/./b/../c" keeps a and c and gives "/a/c", while "/a/b/.." gives "/a/" because a dot
    // segment at the end stands for a folder. A ".." at the root has nothing to remove and is
    // dropped.
    std::vector<std::string_view> kept;
    std::size_t start = 1;
    bool trailingSlash = false;
    // The bound includes the size, so that the empty segment after a final slash is kept as well:
    // "/a/" stays "/a/".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
            trailingSlash = last;
        } else {
            kept.push_back(segment);
            trailingSlash = false;
        }
        start = end + 1;
    }
    std::string out;
    for (std::string_view segment : kept) {
        out += '/';
        out += segment;
    }
    if (trailingSlash || out.empty()) out += '/';
    return out;
}

int DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    // No parsed port equals -1, so an unknown scheme keeps its port.
    return -1;
}

std::size_t SchemeLength(std::string_view url) {
    if (url.empty() || std::isalpha(static_cast<unsigned char>(url[0])) == 0) return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return i;
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
    return text;
}

// "/a/b.png?v=1" of "http://127.0.0.1:47811/a/b.png?v=1"; a text without an authority as it is.
std::string_view WithoutOrigin(std::string_view absolute) {
    const std::size_t schemeLength = SchemeLength(absolute);
    if (schemeLength == 0 || absolute.substr(schemeLength + 1, 2) != "//") return absolute;
    const std::size_t authority = schemeLength + 3;
    const std::size_t end = absolute.find_first_of("/?#", authority);
    return end == std::string_view::npos ? std::string_view("/") : absolute.substr(end);
}

std::string NormalizeAuthority(std::string_view authority, std::string_view scheme) {
    std::string userInfo;
    // The last '@' separates, so an earlier one stays in the user part. That part keeps its case;
    // only the host is lowered.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        userInfo = Escape(authority.substr(0, at)) + "@";
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 host has colons of its own: in "[::1]" the last one lies inside the brackets and is
    // no port, in "[::1]:8080" it follows them and is.
    const std::size_t bracket = authority.rfind(']');
    if (std::size_t colon = authority.rfind(':');
        colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    std::string out = userInfo + Lower(host);
    const bool numeric = !port.empty() && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numeric) {
        // Leading zeros go, but one digit always remains: "0080" becomes "80", and "000" becomes
        // "0".
        std::string_view digits = port.substr(std::min(port.find_first_not_of('0'), port.size() - 1));
        if (digits.size() > 5 || std::stoi(std::string(digits)) != DefaultPort(scheme)) out += ":" + std::string(digits);
    } else if (!port.empty()) {
        out += ":" + Escape(port);
    }
    return out;
}

}  // namespace

std::string AbsoluteUrl(std::string_view url) {
    url = Trim(url);
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0) return std::string(url);
    const std::string scheme = Lower(url.substr(0, schemeLength));
    std::string_view rest = url.substr(schemeLength + 1);

    std::string fragment;
    // The fragment is cut before the query, since a '?' behind the '#' belongs to the fragment.
    // Both are cut before the path is worked on, so their slashes and dots stay as they are.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = "#" + Escape(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    std::string query;
    if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
        query = "?" + Escape(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    const bool hierarchical = scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "file" ||
                              scheme == "ws" || scheme == "wss";
    std::string path(rest);
    // Must precede the test for "//", so that "http:\\h\p" is read as having a host. With other
    // schemes the backslash is escaped instead.
    if (hierarchical) std::replace(path.begin(), path.end(), '\\', '/');

    std::string out = scheme + ":";
    std::string_view pathView = path;
    if (pathView.starts_with("//")) {
        pathView.remove_prefix(2);
        const std::size_t slash = pathView.find('/');
        out += "//" + NormalizeAuthority(pathView.substr(0, slash), scheme);
        pathView = slash == std::string_view::npos ? std::string_view("/") : pathView.substr(slash);
        out += RemoveDotSegments(Escape(pathView));
    } else {
        out += Escape(pathView);
    }
    return out + query + fragment;
}

std::string UnescapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            // Decoded text is not looked at again: "%2541" gives "%41", not "A". An incomplete
            // escape stays as written.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

// Returns a view into the given text, which must stay alive and unchanged while the view is used.
// A URL with a host but no path gives an empty view.
std::string_view UrlPath(std::string_view url) {
    url = Trim(url);
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0) return url;
    url.remove_prefix(schemeLength + 1);
    if (!url.starts_with("//")) return url;
    url.remove_prefix(2);
    const std::size_t slash = url.find_first_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : url.substr(slash);
}

// A description may list several formats separated by '|'; ".a|.b" is tried as "a" and then "b".
// The comparison is exact, upper and lower case included, and the first member that matches wins.
EFileType FileTypeOfFormat(std::string_view format) {
    for (const auto& member : EnumDescriptions<EFileType>::Members) {
        std::string_view alternatives = member.description;
        while (true) {
            const std::size_t bar = alternatives.find('|');
            std::string_view alternative = alternatives.substr(0, bar);
            std::string withoutDot(alternative);
            std::erase(withoutDot, '.');
            if (withoutDot == format) return member.value;
            if (bar == std::string_view::npos) break;
            alternatives.remove_prefix(bar + 1);
        }
    }
    return EFileType::Invalid;
}

FileUrlResult ClassifyFileUrl(std::string_view url) { return ClassifyFileUrl(url, Utilities::SavePath()); }

FileUrlResult ClassifyFileUrl(std::string_view url, const std::filesystem::path& saveFolder) {
    FileUrl parts;
    parts.absolute = AbsoluteUrl(url);
    // `path` and the segments cut from it point into parts.absolute, so that text must not change
    // or move until the last of them has been read.
    std::string_view path = UrlPath(parts.absolute);
    const std::size_t lastSlash = path.find_last_of("/\\");
    std::string_view segment = lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
    const std::size_t firstDot = segment.find('.');
    // Only a missing dot is an error. An unknown format still gives a result, with the kind
    // Invalid, which callers have to test for themselves.
    if (firstDot == std::string_view::npos) return {std::nullopt, "the file of " + std::string(url) + " has no format"};
    std::string_view second = segment.substr(firstDot + 1);
    // The format is what stands between the first and the second dot: "song.mp3.bak" has the name
    // "song" and the format "mp3".
    second = second.substr(0, second.find('.'));
    parts.name = UnescapeUrl(segment.substr(0, firstDot));
    parts.format = UnescapeUrl(second);
    parts.kind = FileTypeOfFormat(parts.format);
    // The query is part of what is hashed, so "/a.png?v=1" and "/a.png?v=2" are two files in the
    // cache.
    parts.id = Utilities::GenerateUniqueId(std::string(WithoutOrigin(parts.absolute)));
    parts.cachePath = saveFolder / KindName(parts.kind) / (parts.id + "." + parts.format);
    return {std::move(parts), {}};
}

std::string FileIdOf(std::string_view url) {
    return Utilities::GenerateUniqueId(std::string(WithoutOrigin(AbsoluteUrl(url))));
}

// Earlier identifiers hashed the normalised URL with its host, or the text just as given. Those
// equal to today's or to each other are left out, so "a.png", which has no host, yields an empty
// list.
std::vector<std::string> LegacyFileIdsOf(std::string_view url) {
    const std::string id = FileIdOf(url);
    std::vector<std::string> older;
    for (std::string legacy : {Utilities::GenerateUniqueId(AbsoluteUrl(url)), Utilities::GenerateUniqueId(std::string(url))})
        if (legacy != id && std::find(older.begin(), older.end(), legacy) == older.end()) older.push_back(std::move(legacy));
    return older;
}

// True means that a file now lies under the current name. That name is tested first, so a legacy
// file does not replace it. The suffix is appended as it stands and must bring its own dot.
bool AdoptLegacyName(const std::filesystem::path& folder, std::string_view url, std::string_view suffix) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = folder / (FileIdOf(url) + std::string(suffix));
    if (fs::is_regular_file(target, error)) return true;
    for (const std::string& legacy : LegacyFileIdsOf(url)) {
        const fs::path older = folder / (legacy + std::string(suffix));
        if (!fs::is_regular_file(older, error)) continue;
        // A failed rename is no error for the caller: the next older name is tried. The calls take
        // an error code, so a missing folder ends in false instead of an exception.
        fs::rename(older, target, error);
        if (!error) return true;
    }
    return false;
}

// Gives the folder name ClassifyFileUrl puts into the cache path, so renaming a member of the
// enumeration moves where its files are looked for.
std::string KindName(EFileType kind) {
    for (const auto& member : EnumDescriptions<EFileType>::Members)
        if (member.value == kind) return member.name;
    return "Invalid";
}

}  // namespace wobblo
