#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class CanvasGroup;
}
namespace kit {
class CanvasController;
}

namespace wobblo {

class SaveCamera;

// The canvas's save action behind the colouring screen's save button: asks the gallery for
// permission, asks the child, flashes the screen and puts the picture into the product's album.
// The notice after the flash says what became of the copy: saved, or sorry.
class SaveToGallery : public engine::Component {
public:
    static constexpr const char* ProductName = "Wobblo";
    static constexpr const char* DeniedText = "Please grant permission to save!";
    static constexpr const char* QuestionText = " Save to Gallery ?";
    static constexpr const char* SavedText = "Your masterpiece is saved!";
    static constexpr const char* NotSavedText = "Sorry, the picture could not be saved.";

    engine::Ref<kit::CanvasController> Canvas;
    engine::Ref<SaveCamera> Camera;
    // A white sheet over the whole screen, see-through until the flash.
    engine::Ref<engine::CanvasGroup> FlashPanel;

    void OnClickSave();
    // The camera flash: to full white and back, twice 0.15 seconds.
    static engine::tween::Tween FlashScreen(engine::CanvasGroup& flash);

private:
    // The flash and the write end in either order; the notice waits for both.
    struct Outcome {
        bool flashed = false;
        std::optional<bool> written;
    };
    void OnYes();
    void Flash(std::shared_ptr<Outcome> outcome);
    static void TellWhenDone(const Outcome& outcome);
};

}  // namespace wobblo
