#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.hpp"
#include "engine/render/TextMetrics.hpp"

namespace engine {

const BindableType& Text::BindableMembers() {
    static const BindableType type = DeclareMembers<Text>("Text", Graphic::BindableMembers())
                                         .Property("text", &Text::GetText, &Text::SetText)
                                         .Field("fontSize", &Text::fontSize);
    return type;
}

int Text::FittedFontSize(float width) const {
    if (!bestFit || _text.empty() || width <= 0) return fontSize;
    if (_fittedText == _text && _fittedWidth == width && _fittedFor == fontSize) return _fittedSize;
    const int smallest = std::min(minFontSize, fontSize);
    TextStyle style{font, fontSize, bold, italic};
    // No character is narrower than a unit, so a text of more characters than units fits at no
    // size; measuring it whole would cost in step with its length.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < _text.size() && characters <= width; at = NextCharacter(_text, at)) ++characters;
    if (characters > width) {
        style.fontSize = smallest;
    } else {
        // Widths grow nearly in step with the size, so one guess lands close and a few steps finish it.
        const float natural = TextMetrics::Width(_text, style);
        if (natural > width) style.fontSize = std::max(smallest, static_cast<int>(std::floor(fontSize * width / natural)));
        while (style.fontSize > smallest && TextMetrics::Width(_text, style) > width) --style.fontSize;
    }
    _fittedText = _text;
    _fittedWidth = width;
    _fittedFor = fontSize;
    _fittedSize = style.fontSize;
    return _fittedSize;
}

}  // namespace engine
