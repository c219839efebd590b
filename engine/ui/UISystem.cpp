/*
 * Adds the UI's frame callbacks to the current engine and remembers that engine in installedOn, so
 * repeated calls return early.
 */
#include "engine/ui/UISystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UILayout.hpp"

namespace engine {
namespace {
Engine* installedOn = nullptr;
}

void UISystem::Install() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    if (installedOn == &engine) return;
    static bool resetRegistered = false;
    // The reset handler is registered once, while the systems below are added again for each new
    // engine.
    if (!resetRegistered) {
        resetRegistered = true;
        Engine::OnEngineReset([] {
            // Without this, a new engine at the same address would be taken as already installed.
            installedOn = nullptr;
            EventSystem::Discard();
        });
    }
    installedOn = &engine;
    // Input first, so that the events of this frame see this frame's input.
    Input::Install();
    engine.AddSystem(FramePhase::EarlyUpdate, [] { EventSystem::Current().Process(); });
    engine.AddSystem(FramePhase::LateUpdate, [] { UILayout::RunPass(); });
}

}  // namespace engine
