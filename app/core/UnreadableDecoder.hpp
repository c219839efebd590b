#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/encoding/Nrbf.hpp"

namespace wobblo {

// Decodes the Unreadable file form (the NRBF text of the Base64 of the NRBF text of a JSON text)
// while the file is still being read, straight into the text a parser reads: the result is
// Utilities::DecodeUnreadable's, but a catalogue of megabytes is decoded by the time its last
// piece is in, with no inner stream held in between and no copy to move the text to the front.
class UnreadableDecoder {
public:
    explicit UnreadableDecoder(std::size_t fileSize) : _fileSize(fileSize) {}

    // The file's first bytes, a longer run of them at each call; false once they cannot be the
    // form, after which nothing more is looked at.
    bool Feed(std::span<const std::uint8_t> start);
    // The text once the whole file has been fed (with Base64::SparePastEnd readable bytes past
    // its end), or none when the file is not the form.
    std::optional<std::string> Finish(std::span<const std::uint8_t> file);

private:
    bool Fail() {
        _failed = true;
        return false;
    }
    // The inner stream's head, decoded from the first groups, says where the text lies in it.
    bool ReadInnerHead();
    bool DecodeGroupsUpTo(std::size_t groups);

    std::size_t _fileSize;
    bool _failed = false;
    std::span<const std::uint8_t> _start;
    // Where the Base64 text lies in the file, and where the JSON text lies in what it decodes to.
    std::optional<engine::Nrbf::TextPlace> _outer;
    std::optional<engine::Nrbf::TextPlace> _inner;
    std::size_t _groups = 0;
    std::size_t _decodedGroups = 0;
    std::string _text;
};

}  // namespace wobblo
