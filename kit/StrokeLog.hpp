#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/Texture.hpp"
#include "kit/StrokeLogCodec.hpp"

namespace kit {

// Everything done to one page, as it happens: the entries the canvas appends, bounded in size. Past
// the bound the oldest entries are merged into a starting picture (one the canvas kept on the way),
// so a long life of a page loses its beginning's detail, never its end.
class StrokeLog {
public:
    static constexpr std::size_t kDefaultMaxBytes = 2u * 1024 * 1024;

    explicit StrokeLog(std::size_t maxBytes = kDefaultMaxBytes) : _maxBytes(maxBytes) {}

    // Begins a visit of the page after the entries kept from earlier visits (maybe none). `now` is
    // in seconds on any steady clock; `current`, when given, is the page as the visit starts, a
    // picture the bound may later merge everything before into.
    void Start(std::vector<StepPtr> earlier, int width, int height, std::int64_t unixSeconds, double now,
               std::shared_ptr<const engine::Texture> current = nullptr);
    // Appends an entry, stamped with the time since the visit began.
    void Append(Step step, double now);
    // The number a stroke names `picture` by; the first time, the picture itself is appended.
    std::uint32_t TextureId(const std::shared_ptr<engine::Texture>& picture, double now);
    // After each entry that changed the page: keeps a copy of `page` now and then, and merges the
    // oldest entries into one of them once the log is over its bound.
    void AfterChange(const engine::Texture& page);

    StrokeLogSnapshot Snapshot() const { return {_generation, _steps}; }
    const std::vector<StepPtr>& Steps() const { return _steps; }
    std::uint64_t Generation() const { return _generation; }
    // The steps' size in the file, roughly, without the starting picture.
    std::size_t Bytes() const { return _bytes; }
    std::size_t MaxBytes() const { return _maxBytes; }
    void SetMaxBytes(std::size_t maxBytes) { _maxBytes = maxBytes; }
    std::uint32_t MillisecondsAt(double now) const;

private:
    struct Checkpoint {
        std::size_t index = 0;
        std::size_t bytesBefore = 0;
        std::shared_ptr<const engine::Texture> picture;
    };
    static std::size_t Counted(const Step& step);
    void Push(StepPtr step);
    void Rebase(Checkpoint at);

    std::size_t _maxBytes;
    std::vector<StepPtr> _steps;
    std::size_t _bytes = 0;
    std::uint64_t _generation = 0;
    double _visitStart = 0;
    std::uint32_t _nextTexture = 1;
    std::map<const engine::Texture*, std::pair<std::shared_ptr<engine::Texture>, std::uint32_t>> _textures;
    std::vector<Checkpoint> _checkpoints;
};

}  // namespace kit
