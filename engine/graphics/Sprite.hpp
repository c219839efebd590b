#pragma once

#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Rect.hpp"

namespace engine {

// A picture cut from a texture: the rectangle in texture pixels (y up from the bottom of the
// texture) and the pivot as a fraction of it. A border (left, bottom, right, top, in pixels) marks
// the edges that stay unscaled when a sliced image stretches the picture.
class Sprite {
public:
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    };

    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, std::string name = {})
        : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _name(std::move(name)) {}

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    Rect GetRect() const { return _rect; }
    Vector2 GetPivot() const { return _pivot; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Border GetBorder() const { return _border; }
    void SetBorder(Border border) { _border = border; }
    // Pixels of the texture per canvas unit when drawn at its natural size.
    float pixelsPerUnit = 1;

private:
    Border _border;
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    std::string _name;
};

}  // namespace engine
