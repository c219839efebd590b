#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // A font family known to fontconfig ("Andika"), or a font file path; empty for the default.
    std::string font;
    int fontSize = 36;
    bool bold = false;
    bool italic = false;
    // Wraps at the rectangle's width; without it a line too long for the rectangle ends in "…".
    bool wrap = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // A text too big for the rectangle is drawn smaller, down to minFontSize, and only then cut:
    // without wrap, until its longest line fits the width; with wrap and a height, until its
    // wrapped lines fit the height and no word is wider than the rectangle (a longer language
    // in a box made for English).
    bool bestFit = false;
    int minFontSize = 16;

    // The size the text is drawn at in a rectangle of this size: fontSize, or less under bestFit.
    // A height of 0 fits the width alone.
    int FittedFontSize(float width, float height = 0) const;

    static const BindableType& BindableMembers();
    const BindableType& GetBindableType() const override { return BindableMembers(); }

private:
    std::string _text;
    // The last fit, kept because measuring runs every frame otherwise.
    mutable std::string _fittedText;
    mutable float _fittedWidth = -1, _fittedHeight = -1;
    mutable int _fittedFor = 0, _fittedSize = 0;
    // Keeps a fit for the text as it stands and answers its size.
    int RememberFit(float width, float height, int size) const;
};

}  // namespace engine
