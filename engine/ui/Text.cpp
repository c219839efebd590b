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

namespace {

// Whether the text wrapped at `width` fits `height` with no word wider than a line.
bool WrappedFits(const std::string& text, const TextStyle& style, float width, float height, float lineSpacing) {
    auto measure = [&style](std::string_view piece) { return static_cast<int>(std::ceil(TextMetrics::Width(piece, style))); };
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start && measure(std::string_view(text).substr(start, end - start)) > width) return false;
        start = end + 1;
    }
    const std::size_t lines = WrapLines(text, static_cast<int>(std::floor(width)), measure).size();
    return lines <= 1 || TextMetrics::BlockHeight(lines, style, lineSpacing) <= height + 1;
}

}  // namespace

int Text::RememberFit(float width, float height, int size) const {
    _fittedText = _text;
    _fittedWidth = width;
    _fittedHeight = height;
    _fittedFor = fontSize;
    _fittedSize = size;
    return size;
}

int Text::FittedFontSize(float width, float height) const {
    if (!bestFit || _text.empty() || width <= 0) return fontSize;
    if (_fittedText == _text && _fittedWidth == width && _fittedHeight == height && _fittedFor == fontSize)
        return _fittedSize;
    if (wrap && height > 0) {
        TextStyle style{font, fontSize, bold, italic};
        const int smallest = std::min(minFontSize, fontSize);
        // Short texts only: a page of text is not shrunk, and a long one would cost a measure per size.
        if (_text.size() <= 400)
            while (style.fontSize > smallest && !WrappedFits(_text, style, width + 0.5f, height, lineSpacing))
                --style.fontSize;
        return RememberFit(width, height, style.fontSize);
    }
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
    return RememberFit(width, height, style.fontSize);
}

}  // namespace engine
