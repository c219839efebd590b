#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/audio/AudioBase.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace wobblo {

// A player class as the build uses it: its name, and how to add it to an object and find the
// ones an object has.
struct AudioPlayerType {
    std::string Name;
    std::function<AudioBase*(engine::SceneObject&)> Add;
    std::function<std::vector<AudioBase*>(engine::SceneObject&)> Find;
};

// The player class of each UI event kind; InitializePotentialDrag has none.
std::map<engine::EventTriggerType, AudioPlayerType> MakeListenerTypes();

}  // namespace wobblo
