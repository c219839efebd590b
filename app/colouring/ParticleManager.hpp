#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {
class ParticleSystem;
}

namespace wobblo {

struct ParticleElements {
    std::string ParticleTag;
    // Makes one copy of the effect: an object holding particle emitters.
    engine::Template Particle;
};

// Plays the celebration effects by tag at a point of the screen: each emit is a fresh copy of the
// tag's effect, which removes itself once its particles are gone. It sparkles where a finger goes
// down ("click"). Found in the scene, else made from the template "ParticleManager".
class ParticleManager : public engine::Component {
public:
    std::vector<ParticleElements> Particles;
    // Effects are drawn at twice the size they are made at.
    float EmitScale = 2;

    static ParticleManager* Instance();

    // Nothing for a tag no entry carries. `emitLocation` is a screen point (pixels, y up).
    engine::SceneObject* EmitParticle(const std::string& particleTag, engine::Vector2 emitLocation);
    void EmitMultipleParticles(const std::vector<std::string>& particleTags, engine::Vector2 emitLocation);
    void OnClick(engine::PointerEventData& bData);
    // Live copies (tests).
    int LiveEffects() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ParticleManager> _instance;
    std::vector<engine::Ref<engine::SceneObject>> _live;
};

// Draws its object's particles at a drawing order of their own, above or below the screen's other
// canvases.
class ParticleSorter : public engine::Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

protected:
    void Start() override;
};

// Keeps the sparkle under the finger while it moves on the screen, and lets it fade when it lifts.
class UICamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> SparkleTransform;
    float ZOffset = 0;

    void DrawParticleOnMovement();

protected:
    void Update() override;

private:
    bool _down = false;
};

}  // namespace wobblo
