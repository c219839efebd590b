#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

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
    // Widths grow nearly in step with the size, so one guess lands close and a few steps finish it.
    const float natural = TextMetrics::Width(_text, style);
    if (natural > width) style.fontSize = std::max(smallest, static_cast<int>(std::floor(fontSize * width / natural)));
    while (style.fontSize > smallest && TextMetrics::Width(_text, style) > width) --style.fontSize;
    _fittedText = _text;
    _fittedWidth = width;
    _fittedFor = fontSize;
    _fittedSize = style.fontSize;
    return _fittedSize;
}

}  // namespace engine
