#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    int fontSize = 36;
    bool bold = false;
    bool italic = false;
    bool wrap = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;

private:
    std::string _text;
};

}  // namespace engine
