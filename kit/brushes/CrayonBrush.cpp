#include "kit/brushes/CrayonBrush.hpp"

#include <algorithm>
#include <random>

namespace kit {

CrayonBrush::CrayonBrush() : paper(MakePaperGrain()) {
    hardness = 0.9f;
    spacing = 0.15f;
}

std::shared_ptr<engine::Texture> MakePaperGrain(int size, unsigned seed) {
    auto grain = std::make_shared<engine::Texture>(size, size, "PaperGrain");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(0, 255);
    std::vector<int> raw(static_cast<std::size_t>(size) * size);
    for (int& v : raw) v = noise(random);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Averaging with the right and lower neighbours (wrapping) keeps the tile seamless.
            const int v = (2 * raw[y * size + x] + raw[y * size + (x + 1) % size] + raw[((y + 1) % size) * size + x]) / 4;
            // Most of the paper takes the colour fully; the pits take little.
            const int level = std::clamp(110 + v * 2, 40, 255);
            std::uint8_t* p = grain->PixelAt(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(level);
            p[3] = 255;
        }
    return grain;
}

}  // namespace kit
