#pragma once

#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Rect.hpp"

namespace engine {

// A picture cut from a texture: the rectangle in texture pixels and the pivot as a fraction of it.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, std::string name = {})
        : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _name(std::move(name)) {}

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    Rect GetRect() const { return _rect; }
    Vector2 GetPivot() const { return _pivot; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    std::string _name;
};

}  // namespace engine
