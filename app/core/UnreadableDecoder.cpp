#include "app/core/UnreadableDecoder.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/core/Utilities.hpp"
#include "engine/encoding/Base64.hpp"

namespace wobblo {
namespace {

// Base64 groups that hold the inner stream's head: three bytes each.
constexpr std::size_t HeadGroups = engine::Nrbf::TextHeadBytes / 3;
static_assert(HeadGroups * 3 == engine::Nrbf::TextHeadBytes);

}  // namespace

bool UnreadableDecoder::Feed(std::span<const std::uint8_t> start) {
    if (_failed) return false;
    _start = start;
    if (!_outer) {
        if (start.size() < std::min(engine::Nrbf::TextHeadBytes, _fileSize)) return true;
        _outer = engine::Nrbf::TextPlaceIn(start);
        if (!_outer || _outer->offset + _outer->length + 1 != _fileSize || _outer->length % 4 != 0) return Fail();
        _groups = _outer->length / 4;
    }
    // A text this short is decoded whole at the end.
    if (_groups <= HeadGroups) return true;
    const std::size_t arrived = start.size() > _outer->offset ? std::min(start.size() - _outer->offset, _outer->length) : 0;
    // The last group may end in padding, so it waits for the end.
    const std::size_t ready = std::min(arrived / 4, _groups - 1);
    if (!_inner) {
        if (ready < HeadGroups) return true;
        if (!ReadInnerHead()) return Fail();
    }
    return DecodeGroupsUpTo(ready) || Fail();
}

bool UnreadableDecoder::ReadInnerHead() {
    std::array<std::uint8_t, engine::Nrbf::TextHeadBytes> head{};
    const char* chars = reinterpret_cast<const char*>(_start.data()) + _outer->offset;
    if (!engine::Base64::DecodeGroups(std::string_view(chars, HeadGroups * 4), head.data(), head.size())) return false;
    _inner = engine::Nrbf::TextPlaceIn(head);
    if (!_inner) return false;
    // The stream decoded from the groups is three bytes a group, less one or two of padding.
    const std::size_t decoded = _inner->offset + _inner->length + 1;
    if (decoded > _groups * 3 || decoded + 2 < _groups * 3) return false;
    _text.resize(_inner->length + engine::Base64::SparePastEnd);
    // The text starts within the head, and a stream longer than the head holds all of its rest.
    std::memcpy(_text.data(), head.data() + _inner->offset, head.size() - _inner->offset);
    _decodedGroups = HeadGroups;
    return true;
}

bool UnreadableDecoder::DecodeGroupsUpTo(std::size_t groups) {
    if (groups <= _decodedGroups) return true;
    const char* chars = reinterpret_cast<const char*>(_start.data()) + _outer->offset + _decodedGroups * 4;
    const std::size_t at = _decodedGroups * 3 - _inner->offset;
    auto* out = reinterpret_cast<std::uint8_t*>(_text.data()) + at;
    if (!engine::Base64::DecodeGroups(std::string_view(chars, (groups - _decodedGroups) * 4), out, _text.size() - at))
        return false;
    _decodedGroups = groups;
    return true;
}

std::optional<std::string> UnreadableDecoder::Finish(std::span<const std::uint8_t> file) {
    if (file.size() != _fileSize || !Feed(file) || !_outer) return std::nullopt;
    if (!_inner) return Utilities::DecodeUnreadable(file);
    if (file[_outer->offset + _outer->length] != engine::Nrbf::StreamEnd) return std::nullopt;
    std::array<std::uint8_t, 3> last{};
    const char* chars = reinterpret_cast<const char*>(file.data()) + _outer->offset + _outer->length - 4;
    const std::optional<std::size_t> lastBytes = engine::Base64::DecodeLastGroup(std::string_view(chars, 4), last.data());
    if (!lastBytes) return std::nullopt;
    const std::size_t decoded = (_groups - 1) * 3 + *lastBytes;
    if (decoded != _inner->offset + _inner->length + 1 || last[*lastBytes - 1] != engine::Nrbf::StreamEnd)
        return std::nullopt;
    // The last group's bytes before the stream's end are the text's last.
    std::memcpy(_text.data() + (_groups - 1) * 3 - _inner->offset, last.data(), *lastBytes - 1);
    _text.resize(_inner->length);
    return std::move(_text);
}

}  // namespace wobblo
