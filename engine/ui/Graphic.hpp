#pragma once

#include "engine/core/Bindable.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"

namespace engine {

// Something drawn on a canvas with a tint colour.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into `color` when drawn. Widgets drive it (a button's pressed tint, a toggle's
    // checkmark fading out) so that `color` stays what the scene set.
    Color tint = Color::White();
    // A right-to-left layout mirrors where things are, never what they show: pictures and letters
    // keep their faces. A sign that points along the reading direction (a back arrow) sets this
    // and is turned over with the layout.
    bool turnsWithLayout = false;

    // The colour to draw with: `color` times `tint`.
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    static const BindableType& BindableMembers() {
        static const BindableType type = DeclareMembers<Graphic>("Graphic", Component::BindableMembers())
                                             .Field("color", &Graphic::color)
                                             .Field("raycastTarget", &Graphic::raycastTarget);
        return type;
    }
    const BindableType& GetBindableType() const override { return BindableMembers(); }
};

}  // namespace engine
