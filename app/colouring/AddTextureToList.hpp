#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/graphics/Sprite.hpp"

namespace wobblo {

// Fills a list with one texture toggle per picture, when the scene is put together: the list
// gets exactly these toggles, each named after its picture and showing it.
class AddTextureToList : public engine::Component {
public:
    engine::Template textureToggle;
    std::vector<std::shared_ptr<engine::Sprite>> Textures;

    void Populate();
};

}  // namespace wobblo
