#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/ImageDecodePool.hpp"
#include "engine/graphics/Texture.hpp"

namespace engine {

// Every ad network of a run is usually handed the same few creatives, and a decoded creative is
// megabytes. A creative whose bytes equal one that is decoding or still shown by another ad gets
// that one's picture instead of a decode of its own. Pictures are shared read-only, and one is
// decoded again once no ad holds it any more. Main thread only.
class CreativePictures {
public:
    class Decoding {
    public:
        // The picture, or nullptr when the bytes are not one; blocks like ImageDecodePool's Wait.
        std::shared_ptr<Texture> Wait();

    private:
        friend class CreativePictures;
        std::shared_ptr<Texture> _ready;
        std::shared_ptr<ImageDecodePool::Job> _job;
        std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
    };

    // Starts decoding `bytes` on the picture workers, or joins the decode or picture of equal bytes.
    static Decoding Decode(std::vector<std::uint8_t> bytes);

private:
    struct Entry {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::weak_ptr<ImageDecodePool::Job> job;
        std::weak_ptr<Texture> picture;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace engine
