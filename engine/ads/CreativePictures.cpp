#include "engine/ads/CreativePictures.hpp"

#include <algorithm>

namespace engine {

std::vector<CreativePictures::Entry>& CreativePictures::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

CreativePictures::Decoding CreativePictures::Decode(std::vector<std::uint8_t> bytes) {
    std::vector<Entry>& entries = Entries();
    // An entry lives while its decode is waited for or its picture is held by an ad.
    std::erase_if(entries, [](const Entry& e) { return e.job.expired() && e.picture.expired(); });

    Decoding decoding;
    for (Entry& entry : entries) {
        if (*entry.bytes != bytes) continue;
        decoding._bytes = entry.bytes;
        if ((decoding._ready = entry.picture.lock())) return decoding;
        decoding._job = entry.job.lock();
        return decoding;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    decoding._job = ImageDecodePool::DecodeBytes(std::move(bytes));
    decoding._bytes = shared;
    entries.push_back({std::move(shared), decoding._job, {}});
    return decoding;
}

std::shared_ptr<Texture> CreativePictures::Decoding::Wait() {
    if (_ready || !_job) return _ready;
    _ready = _job->Wait();
    _job.reset();
    // Later ads with these bytes take the picture itself, once the decode is no longer held.
    for (Entry& entry : Entries())
        if (entry.bytes == _bytes && entry.picture.expired()) entry.picture = _ready;
    return _ready;
}

}  // namespace engine
