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
    // Wraps at the rectangle's width; without it a line runs on past the rectangle.
    bool wrap = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;

private:
    std::string _text;
};

}  // namespace engine
