#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A body as it arrives on the transfer thread. Small ones grow in the thread's heap, which the
// next bodies reuse; from kMapped bytes on they live in a mapping of their own, given back whole
// when the body is taken: a heap keeps what another thread frees into it, so pictures the main
// thread lets go of would otherwise stay with the transfer thread for good.
class ReceivedBytes {
public:
    static constexpr std::size_t kMapped = 64 << 10;

    ReceivedBytes() = default;
    ~ReceivedBytes();
    ReceivedBytes(const ReceivedBytes&) = delete;
    ReceivedBytes& operator=(const ReceivedBytes&) = delete;

    // False when no memory could be had.
    bool Append(const std::uint8_t* data, std::size_t size);
    // Room for `size` bytes in all, when that is known ahead.
    void Reserve(std::size_t size);
    const std::uint8_t* Data() const { return _mapping != nullptr ? _mapping : _small.data(); }
    std::size_t Size() const { return _mapping != nullptr ? _size : _small.size(); }
    bool IsEmpty() const { return Size() == 0; }

    // The bytes in a vector made by the calling thread; this is empty afterwards.
    std::vector<std::uint8_t> Take();
    void Clear();

private:
    bool Map(std::size_t capacity);

    std::vector<std::uint8_t> _small;
    std::uint8_t* _mapping = nullptr;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

}  // namespace engine
