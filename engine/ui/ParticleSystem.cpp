/*
 * Simulates short-lived particles on the CPU: each step moves and ages the live ones, drops the
 * expired, then emits new ones from bursts and a steady rate. Play resets the cycle and the random
 * generator, and Update feeds frame time to Simulate. Stopping ends emission from the cycle, while
 * particles already out live on unless cleared.
 */
#include "engine/ui/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.hpp"

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Play() {
    // Reseeding makes each run draw the same random sequence for the same settings and steps.
    _random.seed(seed);
    _playing = true;
    _cycleTime = 0;
    _rateDebt = 0;
    // Bursts at the very start go out at once, so a burst shows in the frame it was asked for.
    for (const Burst& burst : bursts)
        if (burst.time <= 0) Emit(burst.count);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

float ParticleSystem::Random(Range range) {
    if (range.max <= range.min) return range.min;
    return std::uniform_real_distribution<float>(range.min, range.max)(_random);
}

void ParticleSystem::Emit(int count) {
    // Whatever exceeds the particle limit is dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = (direction + Random({-spread / 2, spread / 2})) * std::numbers::pi_v<float> / 180;
        const float speed = Random(startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.position = {Random({-emitBox.x / 2, emitBox.x / 2}), Random({-emitBox.y / 2, emitBox.y / 2})};
        p.lifetime = std::max(0.01f, Random(startLifetime));
        p.size = Random(startSize);
        p.color = startColors.empty()
                      ? color
                      : startColors[std::uniform_int_distribution<std::size_t>(0, startColors.size() - 1)(_random)];
        _particles.push_back(p);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(Life(p), 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    const Color end{p.color.r * endTint.r, p.color.g * endTint.g, p.color.b * endTint.b, p.color.a * endTint.a};
    return {mix(p.color.r, end.r), mix(p.color.g, end.g), mix(p.color.b, end.b), mix(p.color.a, end.a)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(Life(p), 0.0f, 1.0f);
    return p.size * (1 + (endSizeFactor - 1) * t);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (Particle& p : _particles) {
        // Velocity changes before position, so gravity already acts on this step's move.
        p.velocity = p.velocity + gravity * seconds;
        p.position = p.position + p.velocity * seconds;
        p.age += seconds;
    }
    // Expired particles go before emission, which frees their room under the limit.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;

    const float before = _cycleTime;
    _cycleTime += seconds;
    // The window excludes its start and includes its end, so a burst on a step boundary fires in
    // one step, not two.
    for (const Burst& burst : bursts)
        if (burst.time > 0 && burst.time > before && burst.time <= _cycleTime) Emit(burst.count);
    // The fraction carries over: a rate of 50 over 0.03 seconds makes 1.5 due, so one is emitted
    // and 0.5 waits.
    _rateDebt += rateOverTime * seconds;
    const int due = static_cast<int>(_rateDebt);
    _rateDebt -= static_cast<float>(due);
    Emit(due);
    if (_cycleTime >= duration) {
        if (looping) {
            // Keeps the overrun, so a cycle of 1 second reached at 1.05 resumes at 0.05. The lower
            // bound avoids a zero divisor.
            _cycleTime = std::fmod(_cycleTime, std::max(duration, 0.001f));
            for (const Burst& burst : bursts)
                if (burst.time <= 0) Emit(burst.count);
        } else {
            _playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace engine
