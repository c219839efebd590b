#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
}

namespace kit {
class CanvasController;
}

namespace wobblo {

// The undo button: works, and looks it, exactly while there is a step to undo.
class UndoActiveButtonController : public engine::Component {
public:
    engine::Ref<kit::CanvasController> Canvas;
    engine::Ref<engine::Button> button;

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    virtual bool Possible(const kit::CanvasController& canvas) const;
    virtual void Perform(kit::CanvasController& canvas);
};

// The redo button, the same for a step to redo.
class RedoActiveButtonController : public UndoActiveButtonController {
protected:
    bool Possible(const kit::CanvasController& canvas) const override;
    void Perform(kit::CanvasController& canvas) override;
};

}  // namespace wobblo
