/*
 * Turns log entries into bytes and back. Append lets EncodeBody fill a separate body, then writes
 * the kind byte, the body's length and the body. Parse checks the magic, walks the same layout and
 * hands each body of a known kind to DecodeBody. The two body functions mirror each other field by
 * field, so a change of order or width in one must be made in the other, and logs already on disk
 * keep the old layout.
 */
#include "kit/StrokeLogCodec.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/ImageCodec.hpp"

namespace kit {

namespace {

// A recorded point further out than this is off any page; keeping it bounded keeps deltas in range.
constexpr float kFarthest = 1 << 20;

// Seven bits go out at a time, lowest first, with the top bit set on every byte but the last. 300
// becomes AC 02: its low seven bits are 44, marked as 0xAC, and 2 is left.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Cast to unsigned as it
// is, -1 would take ten bytes.
void PutSigned(std::vector<std::uint8_t>& out, std::int64_t value) {
    PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void PutFixed(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads a body from front to back. `_at` never passes the end, so the subtractions in Fixed and
// Left cannot wrap. A failed read may have used up bytes already, so callers give up on the entry.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Varint(std::uint64_t& value) {
        value = 0;
        // Ten bytes, at shifts 0 to 63, cover 64 bits; a tenth byte that still announces another
        // is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (_at >= _bytes.size()) return false;
            const std::uint8_t b = _bytes[_at++];
            value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Signed(std::int64_t& value) {
        std::uint64_t raw = 0;
        if (!Varint(raw)) return false;
        // Undoes PutSigned: raw 3 gives 1 ^ -1, which is -2; raw 4 gives 2.
        value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
        return true;
    }
    bool Fixed(std::uint64_t& value, int bytes) {
        if (_bytes.size() - _at < static_cast<std::size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(_bytes[_at++]) << (8 * i);
        return true;
    }
    bool Small(std::uint32_t& value, std::uint64_t limit = 0xFFFFFFFFu) {
        std::uint64_t raw = 0;
        if (!Varint(raw) || raw > limit) return false;
        value = static_cast<std::uint32_t>(raw);
        return true;
    }
    std::span<const std::uint8_t> Rest() {
        auto rest = _bytes.subspan(_at);
        _at = _bytes.size();
        return rest;
    }
    std::size_t Left() const { return _bytes.size() - _at; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// The clamp keeps the result within 2^24 units either way, where a float still holds every whole
// number exactly. So a snapped coordinate survives the file unchanged: 10.03 is 160.48 units,
// rounds to 160 and becomes 10.0, which gives 160 again.
std::int64_t Units(float value) {
    return static_cast<std::int64_t>(std::lround(std::clamp(value, -kFarthest, kFarthest) * StrokeLogCodec::kPointUnit));
}

bool EncodeBody(std::vector<std::uint8_t>& body, const Step& step) {
    PutVarint(body, step.atMs);
    switch (step.kind) {
    case StepKind::Session:
        PutVarint(body, static_cast<std::uint64_t>(std::max(0, step.width)));
        PutVarint(body, static_cast<std::uint64_t>(std::max(0, step.height)));
        PutSigned(body, step.unixSeconds);
        return true;
    case StepKind::Texture:
    case StepKind::Base: {
        if (step.kind == StepKind::Texture) PutVarint(body, step.texture);
        // A PNG the step already carries is used as it is; one encoded here is not kept, since the
        // step is const.
        std::shared_ptr<const std::vector<std::uint8_t>> png = step.png;
        if (!png) {
            if (!step.picture) return false;
            auto encoded = engine::ImageCodec::EncodePng(*step.picture);
            if (!encoded) return false;
            png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*encoded));
        }
        // The picture has no length of its own and runs to the end of the body, so nothing can
        // follow it.
        body.insert(body.end(), png->begin(), png->end());
        return true;
    }
    case StepKind::Stroke: {
        PutVarint(body, step.brush.size());
        body.insert(body.end(), step.brush.begin(), step.brush.end());
        body.push_back(step.regionLimited ? 1 : 0);
        body.insert(body.end(), step.rgba, step.rgba + 4);
        std::uint32_t sizeBits = 0;
        std::memcpy(&sizeBits, &step.size, 4);
        PutFixed(body, sizeBits, 4);
        PutVarint(body, step.texture);
        PutVarint(body, step.points.size());
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::uint32_t ms = 0;
        for (const StrokePoint& p : step.points) {
            const std::int64_t ux = Units(p.x);
            const std::int64_t uy = Units(p.y);
            // Differences are taken between rounded units, not raw floats, so rounding errors do
            // not add up along a stroke.
            PutSigned(body, ux - x);
            PutSigned(body, uy - y);
            // Times never run backwards in the file: 0, 20, 15, 30 is written as 0, 20, 0, 10 and
            // read back as 0, 20, 20, 30.
            PutVarint(body, p.ms >= ms ? p.ms - ms : 0);
            x = ux;
            y = uy;
            ms = std::max(ms, p.ms);
        }
        return true;
    }
    case StepKind::Commit:
        PutVarint(body, step.count);
        PutFixed(body, step.digest, 8);
        return true;
    case StepKind::Undo:
    case StepKind::Redo:
    case StepKind::Clear:
        return true;
    }
    return false;
}

bool DecodeBody(StepKind kind, std::span<const std::uint8_t> bytes, Step& step) {
    Reader in(bytes);
    step.kind = kind;
    if (!in.Small(step.atMs)) return false;
    switch (kind) {
    case StepKind::Session: {
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        if (!in.Small(w, 1 << 16) || !in.Small(h, 1 << 16) || !in.Signed(step.unixSeconds)) return false;
        step.width = static_cast<int>(w);
        step.height = static_cast<int>(h);
        return true;
    }
    case StepKind::Texture:
    case StepKind::Base: {
        if (kind == StepKind::Texture && !in.Small(step.texture)) return false;
        const auto rest = in.Rest();
        // Copied, because `rest` only views the caller's buffer. The PNG is not decoded here, so
        // `picture` stays null.
        step.png = std::make_shared<const std::vector<std::uint8_t>>(rest.begin(), rest.end());
        return true;
    }
    case StepKind::Stroke: {
        std::uint32_t nameLength = 0;
        if (!in.Small(nameLength, 256)) return false;
        if (in.Left() < nameLength) return false;
        const auto rest = in.Rest();
        step.brush.assign(reinterpret_cast<const char*>(rest.data()), nameLength);
        Reader tail(rest.subspan(nameLength));
        std::uint64_t flags = 0;
        std::uint64_t rgba = 0;
        std::uint64_t sizeBits = 0;
        if (!tail.Fixed(flags, 1) || !tail.Fixed(rgba, 4) || !tail.Fixed(sizeBits, 4)) return false;
        step.regionLimited = (flags & 1) != 0;
        for (int i = 0; i < 4; ++i) step.rgba[i] = static_cast<std::uint8_t>(rgba >> (8 * i));
        const auto bits = static_cast<std::uint32_t>(sizeBits);
        std::memcpy(&step.size, &bits, 4);
        std::uint32_t count = 0;
        // A point takes at least three bytes, so a count beyond that is a broken entry.
        if (!tail.Small(step.texture) || !tail.Small(count) || count > tail.Left() / 3) return false;
        step.points.resize(count);
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::uint32_t ms = 0;
        for (StrokePoint& p : step.points) {
            std::int64_t dx = 0;
            std::int64_t dy = 0;
            std::uint32_t dms = 0;
            if (!tail.Signed(dx) || !tail.Signed(dy) || !tail.Small(dms)) return false;
            x += dx;
            y += dy;
            ms += dms;
            p = {static_cast<float>(x) / StrokeLogCodec::kPointUnit, static_cast<float>(y) / StrokeLogCodec::kPointUnit, ms};
        }
        return tail.Left() == 0;
    }
    case StepKind::Commit: {
        std::uint64_t count = 0;
        if (!in.Varint(count) || !in.Fixed(step.digest, 8)) return false;
        step.count = count;
        return in.Left() == 0;
    }
    case StepKind::Undo:
    case StepKind::Redo:
    case StepKind::Clear:
        return in.Left() == 0;
    }
    return false;
}

// Any byte may be cast, since the enum's underlying type is fixed. A new kind must be added here
// as well as in both body functions, or Parse skips its entries.
bool KnownKind(std::uint8_t byte) {
    switch (static_cast<StepKind>(byte)) {
    case StepKind::Session:
    case StepKind::Texture:
    case StepKind::Stroke:
    case StepKind::Undo:
    case StepKind::Redo:
    case StepKind::Clear:
    case StepKind::Base:
    case StepKind::Commit:
        return true;
    }
    return false;
}

}  // namespace

// Commit entries on disk hold this value, so changing the constants or the order of XOR and
// multiply would leave existing logs without a match for their picture.
std::uint64_t PictureDigest(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

float StrokeLogCodec::SnapCoordinate(float value) {
    return static_cast<float>(Units(value)) / kPointUnit;
}

std::vector<std::uint8_t> StrokeLogCodec::Header() { return {kMagic.begin(), kMagic.end()}; }

// The body is built apart because its length goes before it, and so that a failure leaves `out`
// untouched. An undo at 300 ms becomes four bytes: 'U', the length 2, then AC 02.
bool StrokeLogCodec::Append(std::vector<std::uint8_t>& out, const Step& step) {
    std::vector<std::uint8_t> body;
    if (!EncodeBody(body, step)) return false;
    out.push_back(static_cast<std::uint8_t>(step.kind));
    PutVarint(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return true;
}

StrokeLogCodec::Parsed StrokeLogCodec::Parse(std::span<const std::uint8_t> bytes) {
    Parsed parsed;
    if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return parsed;
    parsed.headerOk = true;
    std::size_t at = kMagic.size();
    while (at < bytes.size()) {
        Reader head(bytes.subspan(at + 1));
        std::uint64_t length = 0;
        if (!head.Varint(length)) break;
        const std::size_t bodyStart = bytes.size() - head.Left();
        // Compared with the bytes that remain instead of being added to `bodyStart` first, so a
        // huge length cannot overflow.
        if (length > bytes.size() - bodyStart) break;
        const std::uint8_t kind = bytes[at];
        const std::size_t end = bodyStart + static_cast<std::size_t>(length);
        // An unknown kind is stepped over by its length and enters neither `steps` nor `ends`,
        // which keeps the two parallel.
        if (KnownKind(kind)) {
            auto step = std::make_shared<Step>();
            if (!DecodeBody(static_cast<StepKind>(kind), bytes.subspan(bodyStart, end - bodyStart), *step)) break;
            parsed.steps.push_back(std::move(step));
            parsed.ends.push_back(end);
        }
        at = end;
    }
    return parsed;
}

std::size_t StrokeLogCodec::EstimateBytes(const Step& step) {
    switch (step.kind) {
    case StepKind::Stroke:
        // About four bytes a point plus the other fields: 100 points with a six-letter brush name
        // count as 24 + 6 + 400 = 430.
        return 24 + step.brush.size() + step.points.size() * 4;
    case StepKind::Texture:
    case StepKind::Base:
        if (step.png) return step.png->size() + 8;
        // Painted pictures and tool art compress to about a sixth of their pixels' bytes.
        return step.picture ? step.picture->Pixels().size() / 6 + 8 : 8;
    default:
        return 16;
    }
}

}  // namespace kit
