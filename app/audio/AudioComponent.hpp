#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/persistence/AudioLayer.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace wobblo {

// One entry of a controller's sound list: a clip, the layer it belongs to, and how it starts:
// by tag from code (CustomTriggerTag) or, untagged, on a UI event of the listed objects.
struct AudioComponent {
    bool NeedSource = true;
    bool PlayOnAwake = true;
    // Honoured only with a source of the entry's own.
    bool DoLoop = true;
    std::string CustomTriggerTag;
    EAudioLayer AudioLayer = EAudioLayer::Sound;
    // The default-language clip when a voice-over exists.
    std::shared_ptr<engine::AudioClip> ClipToPlay;
    engine::EventTriggerType Event = engine::EventTriggerType::PointerEnter;
    // The volume of a tagged entry's source.
    float Volume = 1.0f;
    std::vector<engine::Ref<engine::SceneObject>> TargetObjects;
};

}  // namespace wobblo
