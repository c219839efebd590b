#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/graphics/Texture.hpp"

namespace kit {

// Undo and redo of a picture by the tiles each step changed. While a step runs, the first write
// into a tile copies the tile as it was; at the end of the step tiles that came out unchanged are
// dropped. Undo and redo swap the stored tiles with the picture's, so each step keeps one copy of
// what it touched, never a whole picture (unless it touched all of it, as clearing does).
class History {
public:
    static constexpr int kTile = 64;

    explicit History(std::size_t maxBytes = 96u * 1024 * 1024) : _maxBytes(maxBytes) {}

    // Starts over on this picture (a new page); forgets every step.
    void Attach(engine::Texture* picture);
    void SetMaxBytes(std::size_t maxBytes);
    std::size_t GetMaxBytes() const { return _maxBytes; }

    // Call before writing into `rect` during a step; a step begins with the first call.
    void WillChange(engine::RectInt rect);
    // Ends the step; false when it changed nothing and so is not kept. Drops the steps that could
    // have been redone, then the oldest ones while the history holds more than its bound.
    bool Commit();
    // Puts back what the running step changed and forgets it.
    engine::RectInt Abandon();
    bool InStep() const { return !_pending.empty(); }

    bool CanUndo() const { return _cursor > 0; }
    bool CanRedo() const { return _cursor < _steps.size(); }
    // The rectangle the picture changed in; empty when there was nothing to do.
    engine::RectInt Undo();
    engine::RectInt Redo();

    std::size_t StepCount() const { return _steps.size(); }
    std::size_t UndoCount() const { return _cursor; }
    // Pixel bytes held by the kept steps.
    std::size_t MemoryBytes() const { return _bytes; }

private:
    struct Tile {
        int tx = 0;
        int ty = 0;
        std::vector<std::uint8_t> pixels;
    };
    struct Step {
        std::vector<Tile> tiles;
        std::size_t bytes = 0;
        engine::RectInt bounds;
    };

    engine::RectInt TileRect(int tx, int ty) const;
    void CopyOut(Tile& tile) const;
    engine::RectInt Swap(Step& step);
    void Trim();

    engine::Texture* _picture = nullptr;
    int _tilesX = 0;
    int _tilesY = 0;
    std::size_t _maxBytes;
    std::size_t _bytes = 0;
    std::deque<Step> _steps;
    std::size_t _cursor = 0;
    std::vector<std::uint8_t> _copied;
    std::vector<Tile> _pending;
};

}  // namespace kit
