/*
 * Gathers a growing body in two stages. Append fills `_small` until the total would reach kMapped;
 * Map then copies those bytes into an anonymous mapping, and a non-null `_mapping` steers the
 * other methods there until Clear.
 */
#include "engine/net/ReceivedBytes.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

ReceivedBytes::~ReceivedBytes() { Clear(); }

bool ReceivedBytes::Map(std::size_t capacity) {
    void* place = nullptr;
    if (_mapping == nullptr) {
        place = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    } else {
        place = ::mremap(_mapping, _capacity, capacity, MREMAP_MAYMOVE);
    }
    // A failed mremap leaves the old mapping intact, so the bytes held so far stay readable.
    if (place == MAP_FAILED) return false;
    const bool wasSmall = _mapping == nullptr;
    _mapping = static_cast<std::uint8_t*>(place);
    _capacity = capacity;
    if (wasSmall) {
        if (!_small.empty()) std::memcpy(_mapping, _small.data(), _small.size());
        _size = _small.size();
        _small = {};
    }
    return true;
}

void ReceivedBytes::Reserve(std::size_t size) {
    if (size <= Size()) return;
    if (size >= kMapped) {
        // A failure is ignored here because Append maps again when it needs the room, and reports
        // it.
        if (size > _capacity) Map(size);
    } else if (_mapping == nullptr) {
        _small.reserve(size);
    }
}

bool ReceivedBytes::Append(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    if (_mapping == nullptr && _small.size() + size < kMapped) {
        _small.insert(_small.end(), data, data + size);
        return true;
    }
    const std::size_t needed = Size() + size;
    // Doubling keeps remaps rare: one byte past a full 65536 gives max(65537, 131072) = 131072.
    if (needed > _capacity && !Map(std::max(needed, std::max(kMapped, _capacity * 2)))) return false;
    std::memcpy(_mapping + _size, data, size);
    _size = needed;
    return true;
}

std::vector<std::uint8_t> ReceivedBytes::Take() {
    if (_mapping == nullptr) return std::exchange(_small, {});
    // The copy must come before Clear, which unmaps the source.
    std::vector<std::uint8_t> bytes(Data(), Data() + Size());
    Clear();
    return bytes;
}

void ReceivedBytes::Clear() {
    if (_mapping != nullptr) ::munmap(_mapping, _capacity);
    _mapping = nullptr;
    _size = _capacity = 0;
    _small = {};
}

}  // namespace engine
