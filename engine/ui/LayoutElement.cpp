/*
 * Works out the minimum, preferred and flexible size of a rectangle by asking the components on
 * its object. Each component gives an Opinion, through ILayoutElement if it implements that and
 * otherwise through BuiltInOpinion for images and texts. GetProperty merges the opinions by
 * priority, and the LayoutUtility functions wrap it for layout groups to call.
 */
#include "engine/ui/LayoutElement.hpp"

#include <algorithm>
#include <functional>

#include "engine/render/TextLayout.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

enum class Property { Min, Preferred, Flexible };

// A negative value means no opinion and is passed over, whereas 0 is a real answer that takes part
// in the merge.
struct Opinion {
    float value = -1;
    int priority = 0;
};

TextStyle StyleOf(const Text& text) { return {text.font, text.fontSize, text.bold, text.italic}; }

// Pictures want their natural size; text wants its one-line width and the height of its lines
// wrapped at the width it has.
Opinion BuiltInOpinion(Component& c, Property property, int axis) {
    // Images and texts speak up on preferred size alone; they leave minimum and flexible sizes to
    // others.
    if (property != Property::Preferred) return {};
    if (auto* image = dynamic_cast<Image*>(&c)) {
        if (!image->sprite) return {0, 0};
        const Rect r = image->sprite->GetRect();
        const float ppu = image->sprite->pixelsPerUnit > 0 ? image->sprite->pixelsPerUnit : 1;
        if (image->type == Image::Type::Sliced) {
            const Sprite::Border b = image->sprite->GetBorder();
            // A sliced picture asks for its borders alone, as its middle can stretch: borders of
            // 10 and 14 at 2 pixels per unit give 12.
            return {(axis == 0 ? b.left + b.right : b.bottom + b.top) / ppu, 0};
        }
        return {(axis == 0 ? r.width : r.height) / ppu, 0};
    }
    if (auto* text = dynamic_cast<Text*>(&c)) {
        const TextStyle style = StyleOf(*text);
        if (axis == 0) return {TextMetrics::Width(text->GetText(), style), 0};
        auto* rect = c.GetComponent<RectTransform>();
        // Uses the width the rectangle has right now, so a wrapped text's height is right only
        // once its width has been set.
        const int width = text->wrap && rect != nullptr ? static_cast<int>(rect->GetRect().width) : 0;
        MeasureText measure = [&style](std::string_view s) { return static_cast<int>(TextMetrics::Width(s, style)); };
        // An empty text counts as no lines and so asks for no height.
        const std::size_t lines = text->GetText().empty() ? 0 : WrapLines(text->GetText(), width, measure).size();
        return {static_cast<float>(lines) * TextMetrics::LineHeight(style) * text->lineSpacing, 0};
    }
    return {};
}

Opinion OpinionOf(Component& c, Property property, int axis) {
    // Tested first, so a component that implements the interface answers for itself even if it is
    // also an image or a text.
    if (auto* element = dynamic_cast<ILayoutElement*>(&c)) {
        Opinion o;
        o.priority = element->LayoutPriority();
        switch (property) {
            case Property::Min: o.value = axis == 0 ? element->MinWidth() : element->MinHeight(); break;
            case Property::Preferred: o.value = axis == 0 ? element->PreferredWidth() : element->PreferredHeight(); break;
            case Property::Flexible: o.value = axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight(); break;
        }
        return o;
    }
    return BuiltInOpinion(c, property, axis);
}

float GetProperty(RectTransform& rect, Property property, int axis, float fallback) {
    float result = fallback;
    int bestPriority = -1;
    for (const auto& c : rect.GetSceneObject().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const Opinion o = OpinionOf(*c, property, axis);
        if (o.value < 0) continue;
        // A higher priority replaces the result even with a smaller value, and equal priorities
        // keep the larger value. An image wanting 64 at priority 0 loses to an element asking for
        // 40 at priority 1; at equal priority the result is 64.
        if (o.priority > bestPriority) {
            result = o.value;
            bestPriority = o.priority;
        } else if (o.priority == bestPriority) {
            result = std::max(result, o.value);
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform& rect, int axis) { return GetProperty(rect, Property::Min, axis, 0); }

float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
    // Keeps the preferred size from falling below the minimum: minimum 80 and preferred 50 give
    // 80.
    return std::max(GetProperty(rect, Property::Min, axis, 0), GetProperty(rect, Property::Preferred, axis, 0));
}

float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) {
    return GetProperty(rect, Property::Flexible, axis, 0);
}

bool LayoutUtility::IgnoresLayout(RectTransform& rect) {
    // One enabled LayoutElement with the flag set is enough; disabled ones have no say.
    for (LayoutElement* e : rect.GetSceneObject().GetComponents<LayoutElement>())
        if (e->IsActiveAndEnabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace engine
