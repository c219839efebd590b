#pragma once

#include "app/core/GenericSingleton.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Canvas;
}

namespace wobblo {

// Keeps a catalogue alive across scenes and shows it only in the main menu.
class CategorySystemRetainer : public GenericDontDestroyOnLoad<CategorySystemRetainer> {
public:
    engine::Ref<engine::Canvas> Canvas;

protected:
    void OnLevelLoaded(engine::Scene& scene) override;
};

}  // namespace wobblo
