#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace wobblo {

// The voice that names things for a child who cannot read yet: a tapped tool, colour, button or
// filter, the gate's number words, an empty shelf's hint. A clip is found by its tag alone: the
// fetched voice-over of the current language, or the built-in clip in English. A language
// without clips stays silent rather than speaking another language. Speaking needs the sound
// layer on (the voice-over belongs to it). One object per scene, made on first use; a new word
// cuts off the one still speaking.
class VoicePrompts : public engine::Component {
public:
    // A control says its name at most once in this many seconds, however often it is tapped.
    static constexpr double RepeatAfter = 3.0;
    // The built-in (English) clip of a tag; set by whoever knows where the app's sounds are.
    static inline std::function<std::shared_ptr<engine::AudioClip>(const std::string& tag)> BuiltIn;

    // Says the tag's clip now, unless the voice-over is off, the tag was said less than
    // RepeatAfter ago, or there is no clip for it; true when it speaks.
    static bool Say(const std::string& tag);
    // Says the tags one after another, the first after `delay` seconds; no repeat limit, as a
    // question asked again must be heard again.
    static void SayInOrder(std::vector<std::string> tags, float delay);
    // The clip a tag plays in the current language, or none.
    static std::shared_ptr<engine::AudioClip> ClipOf(const std::string& tag);
    // The source the voice speaks on, in the current scene (made when missing).
    static engine::AudioSource* Source();

protected:
    void OnDestroy() override;

private:
    static VoicePrompts* Instance();
    void Play(std::shared_ptr<engine::AudioClip> clip);
    void Next();

    engine::Ref<engine::AudioSource> _source;
    std::vector<std::string> _queue;
    unsigned long _turn = 0;
};

// On a control: a tap says its name (the tag, or the object's name when the tag is empty). The
// control's own handler has already acted on the tap; speaking never holds it up.
class SpeakOnTap : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string Tag;
    void OnPointerClick(engine::PointerEventData&) override;
};

// Says its tag once, on the first frame its object is shown (a screen that opens empty).
class SayOnStart : public engine::Component {
public:
    std::string Tag;
    void Start() override { VoicePrompts::Say(Tag); }
};

}  // namespace wobblo
