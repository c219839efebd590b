#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace wobblo {

// A tap leaves for another scene at once, without the loading overlay, and forgets the page.
class OpenSceneOnClickController : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string SceneName;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// A tap switches the window between full screen and not, at the size it has now.
class FullScreenButtonController : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace wobblo
