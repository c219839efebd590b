#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace wobblo {

// Tells the child, once per run of failed saves, that the painting could not be put on the
// device: a card with a picture and a line fades in over the page for a few seconds and a voice
// asks for a grown-up, who finds the reason on the grown-ups' page. The card takes no touches, so
// painting goes on under it; the painting itself is kept in memory meanwhile.
class SaveFailureNotice : public engine::Component {
public:
    static constexpr const char* MessageText = "Your picture could not be saved. Please call a grown-up to help!";
    // A grown-up can free space on the device; the child can only ask for one.
    static constexpr const char* VoiceTag = "callthegrownupstohelp";

    // Transparent until the notice; its object is switched on while it shows.
    engine::Ref<engine::CanvasGroup> Card;
    engine::Ref<engine::Text> Message;
    float FadeSeconds = 0.3f;
    float ShowSeconds = 4;

    // Shows the notice when saving fails and the child has not been told during this run.
    void TellIfNeeded();
    bool IsShowing() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::ListenerId _listener = 0;
};

}  // namespace wobblo
