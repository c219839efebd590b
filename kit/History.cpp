/*
 * Records changes to one picture as steps made of square tiles. WillChange copies a tile before
 * its first change, Commit turns the copies that really differ into a step, and Undo and Redo swap
 * a step's pixels with the picture's. The cursor counts the steps now applied: those below it can
 * be undone, those from it on redone.
 */
#include "kit/History.hpp"

#include <algorithm>
#include <cstring>

namespace kit {

void History::Attach(engine::Texture* picture) {
    _picture = picture;
    _steps.clear();
    _pending.clear();
    _cursor = 0;
    _bytes = 0;
    _tilesX = picture != nullptr ? (picture->GetWidth() + kTile - 1) / kTile : 0;
    // Rounds up, so a partial tile at the edge is counted.
    _tilesY = picture != nullptr ? (picture->GetHeight() + kTile - 1) / kTile : 0;
    _copied.assign(static_cast<std::size_t>(_tilesX) * _tilesY, 0);
}

void History::SetMaxBytes(std::size_t maxBytes) {
    _maxBytes = maxBytes;
    Trim();
}

engine::RectInt History::TileRect(int tx, int ty) const {
    return engine::RectInt::Intersect({tx * kTile, ty * kTile, kTile, kTile},
                                      {0, 0, _picture->GetWidth(), _picture->GetHeight()});
}

void History::CopyOut(Tile& tile) const {
    // Edge tiles are cut to the picture, so their rows are shorter than a full tile's.
    const engine::RectInt r = TileRect(tile.tx, tile.ty);
    tile.pixels.resize(static_cast<std::size_t>(r.width) * r.height * 4);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(tile.pixels.data() + static_cast<std::size_t>(y) * r.width * 4, _picture->PixelAt(r.x, r.y + y),
                    static_cast<std::size_t>(r.width) * 4);
}

// Must be called before the pixels change, as it stores what is there now.
void History::WillChange(engine::RectInt rect) {
    if (_picture == nullptr) return;
    rect = engine::RectInt::Intersect(rect, {0, 0, _picture->GetWidth(), _picture->GetHeight()});
    if (rect.IsEmpty()) return;
    for (int ty = rect.y / kTile; ty <= (rect.yMax() - 1) / kTile; ++ty)
        for (int tx = rect.x / kTile; tx <= (rect.xMax() - 1) / kTile; ++tx) {
            std::uint8_t& copied = _copied[static_cast<std::size_t>(ty) * _tilesX + tx];
            // Later calls before the commit keep the first copy, which is the state to return to.
            if (copied != 0) continue;
            copied = 1;
            Tile tile{tx, ty, {}};
            CopyOut(tile);
            _pending.push_back(std::move(tile));
        }
}

// Returns false if no tile differs, and then leaves the redo steps alone.
bool History::Commit() {
    Step step;
    for (Tile& tile : _pending) {
        // Cleared for unchanged tiles too, so the next step can copy them afresh.
        _copied[static_cast<std::size_t>(tile.ty) * _tilesX + tile.tx] = 0;
        const engine::RectInt r = TileRect(tile.tx, tile.ty);
        bool same = true;
        for (int y = 0; y < r.height && same; ++y)
            same = std::memcmp(tile.pixels.data() + static_cast<std::size_t>(y) * r.width * 4, _picture->PixelAt(r.x, r.y + y),
                               static_cast<std::size_t>(r.width) * 4) == 0;
        if (same) continue;
        step.bytes += tile.pixels.size();
        step.bounds = engine::RectInt::Union(step.bounds, r);
        step.tiles.push_back(std::move(tile));
    }
    _pending.clear();
    if (step.tiles.empty()) return false;
    // A new change discards the steps that had been undone.
    while (_steps.size() > _cursor) {
        _bytes -= _steps.back().bytes;
        _steps.pop_back();
    }
    _bytes += step.bytes;
    _steps.push_back(std::move(step));
    _cursor = _steps.size();
    Trim();
    return true;
}

// Puts the copied pixels back without recording a step, and returns the area restored.
engine::RectInt History::Abandon() {
    Step step;
    for (Tile& tile : _pending) {
        _copied[static_cast<std::size_t>(tile.ty) * _tilesX + tile.tx] = 0;
        step.tiles.push_back(std::move(tile));
    }
    _pending.clear();
    return Swap(step);
}

// Exchanging rather than copying leaves the replaced pixels in the step, so the same call serves
// both undo and redo.
engine::RectInt History::Swap(Step& step) {
    engine::RectInt changed;
    std::vector<std::uint8_t> row;
    for (Tile& tile : step.tiles) {
        const engine::RectInt r = TileRect(tile.tx, tile.ty);
        const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
        row.resize(rowBytes);
        for (int y = 0; y < r.height; ++y) {
            std::uint8_t* stored = tile.pixels.data() + y * rowBytes;
            std::uint8_t* live = _picture->PixelAt(r.x, r.y + y);
            std::memcpy(row.data(), live, rowBytes);
            std::memcpy(live, stored, rowBytes);
            std::memcpy(stored, row.data(), rowBytes);
        }
        changed = engine::RectInt::Union(changed, r);
    }
    return changed;
}

engine::RectInt History::Undo() {
    if (!CanUndo() || _picture == nullptr) return {};
    // Lowered first, as the last applied step sits just below the cursor.
    --_cursor;
    return Swap(_steps[_cursor]);
}

engine::RectInt History::Redo() {
    if (!CanRedo() || _picture == nullptr) return {};
    return Swap(_steps[_cursor++]);
}

void History::Trim() {
    // The newest step stays even when it alone is over the bound: clearing must be undoable.
    while (_bytes > _maxBytes && _steps.size() > 1 && _cursor > 1) {
        // Dropping the oldest step shifts the rest down, so the cursor follows. With a bound of
        // 100 and applied steps of 60, 30 and 40, the 60 goes, leaving 70 bytes and the cursor at
        // 2.
        _bytes -= _steps.front().bytes;
        _steps.pop_front();
        --_cursor;
    }
}

}  // namespace kit
