#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/Sprite.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

// An emitter of small pictures drawn by the canvas renderer in the place of its object, so it sits
// in its canvas's drawing order like any graphic. Particles live in the object's rectangle space
// (units of the canvas, y up, origin at the rectangle's centre) and are simulated in Update.
class ParticleSystem : public Graphic {
public:
    struct Range {
        float min = 0;
        float max = 0;
    };
    // `count` particles at once, `time` seconds into each cycle.
    struct Burst {
        float time = 0;
        int count = 0;
    };
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 10;
        Color color = Color::White();
    };

    // One cycle of emission; with `looping` it starts again.
    float duration = 1;
    bool looping = false;
    bool playOnEnable = true;
    float rateOverTime = 0;
    std::vector<Burst> bursts;
    Range startLifetime{1, 1};
    Range startSpeed{100, 100};
    Range startSize{10, 10};
    // Degrees; 90 is straight up. Each particle leaves within `spread` degrees around it.
    float direction = 90;
    float spread = 360;
    // Particles start anywhere within this box around the centre.
    Vector2 emitBox;
    Vector2 gravity;
    // Colour over life, from the start colour (chosen from `startColors` when any, else `color`)
    // to that colour times `endTint`.
    std::vector<Color> startColors;
    Color endTint{1, 1, 1, 0};
    // Size over life: the start size times this at the end.
    float endSizeFactor = 1;
    // A textured particle; none draws a plain square (shape particle).
    std::shared_ptr<Sprite> sprite;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    std::uint32_t seed = 1;

    void Play();
    // No more particles; `clear` also takes the live ones away.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Moves the simulation on by `seconds` (Update does it with the frame's time).
    void Simulate(float seconds);
    // Where a particle is in its life, 0 to 1.
    static float Life(const Particle& p) { return p.lifetime > 0 ? p.age / p.lifetime : 1; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Random(Range range);

    std::vector<Particle> _particles;
    std::mt19937 _random{1};
    bool _playing = false;
    float _cycleTime = 0;
    float _rateDebt = 0;
};

}  // namespace engine
