/*
 * Checks the particle emitter by its state and by drawn pixels. The simulation tests set an
 * emitter's fields, start it with Play, step it by hand with Simulate and then look at the
 * particles left. The last test takes frames from the renderer instead and compares colors as the
 * canvases change order.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderFixture.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::RenderTest {
protected:
    ParticleSystem* Emitter(SceneObject* parent, float x, float y) {
        auto* system = MakeRect(parent, x, y, 0, 0, "Emitter")->AddComponent<ParticleSystem>();
        // Off, so the emitter waits for Play and a test can set its fields first.
        system->playOnEnable = false;
        return system;
    }
    ParticleSystem* Standalone() { return Emitter(MakeCanvas(), 0, 0); }
};

TEST_F(ParticleSystemTest, BurstsGoOutAtTheirTimesAndTheRateAddsUpOverTheCycle) {
    struct Case {
        std::vector<ParticleSystem::Burst> bursts;
        float rate;
        float after;
        std::size_t alive;
    };
    // Counts are births up to `after`: the burst at 0.5 is missing at 0.4 and there at 0.6 (12 + 5
    // = 17), and a rate of 20 for 1 s adds 20 to a burst of 3. With `after` 0 no step runs, so the
    // first burst must be there right after Play.
    const Case cases[] = {
        {{{0, 12}}, 0, 0, 12},
        {{{0, 12}, {0.5f, 5}}, 0, 0.4f, 12},
        {{{0, 12}, {0.5f, 5}}, 0, 0.6f, 17},
        {{}, 20, 0.5f, 10},
        {{{0, 3}}, 20, 1.0f, 23},
    };
    for (const Case& c : cases) {
        ParticleSystem* system = Standalone();
        system->bursts = c.bursts;
        system->rateOverTime = c.rate;
        system->duration = 2;
        system->startLifetime = {5, 5};
        system->Play();
        // The small margin keeps rounding in the summed 0.1 steps from adding one step too many.
        for (float t = 0; t < c.after - 1e-4f; t += 0.1f) system->Simulate(0.1f);
        EXPECT_EQ(system->Particles().size(), c.alive) << c.after;
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndAOneShotStops) {
    ParticleSystem* system = Standalone();
    system->bursts = {{0, 8}};
    system->duration = 0.5f;
    system->startLifetime = {0.4f, 0.8f};
    system->Play();
    // Past the duration of 0.5 but within the longest life of 0.8; the second step brings the
    // total to 0.9, past any life.
    system->Simulate(0.6f);
    EXPECT_FALSE(system->IsPlaying()) << "past its duration";
    EXPECT_TRUE(system->IsAlive());
    system->Simulate(0.3f);
    EXPECT_TRUE(system->Particles().empty());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, ALoopingEmitterBurstsAgainEachCycleUpToItsLimit) {
    ParticleSystem* system = Standalone();
    system->bursts = {{0, 10}};
    system->looping = true;
    system->duration = 1;
    system->startLifetime = {10, 10};
    // Bursts at 0 and 1 s make 20; the one at 2 s would make 30 and is cut to 25. Lives of 10 s
    // mean none dies meanwhile.
    system->maxParticles = 25;
    system->Play();
    system->Simulate(1.01f);
    EXPECT_EQ(system->Particles().size(), 20u);
    system->Simulate(1.0f);
    EXPECT_EQ(system->Particles().size(), 25u) << "capped";
}

TEST_F(ParticleSystemTest, SpeedSpreadAndGravityMoveThemAndColorAndSizeChangeOverLife) {
    ParticleSystem* system = Standalone();
    system->bursts = {{0, 50}};
    system->startSpeed = {100, 100};
    system->direction = 0;
    system->spread = 20;
    system->gravity = {0, -200};
    system->startLifetime = {2, 2};
    system->startSize = {20, 20};
    system->endSizeFactor = 0.5f;
    system->color = Color(1, 0, 0, 1);
    system->endTint = {1, 1, 1, 0};
    system->Play();
    // One second in all, half of each life. Gravity gives 200 * 1 / 2 = 100 down, and the start
    // angle adds at most 100 * sin 10° = 17.4 up or down; the 2 on top leaves room for stepping
    // error.
    for (int step = 0; step < 100; ++step) system->Simulate(0.01f);
    const float side = 100 * std::sin(10 * 3.14159f / 180);
    for (const auto& p : system->Particles()) {
        // Within ten degrees of the right, and gravity pulled them down by g t^2 / 2.
        EXPECT_GE(p.position.x, 100 * std::cos(10 * 3.14159f / 180) - 0.5f);
        EXPECT_NEAR(p.position.y, -100, side + 2);
        EXPECT_NEAR(p.velocity.y, -200, side + 0.5f);
        EXPECT_NEAR(system->SizeOf(p), 15, 1e-3) << "half way from 20 to 10";
        EXPECT_NEAR(system->ColorOf(p).a, 0.5f, 1e-3);
        EXPECT_NEAR(system->ColorOf(p).r, 1, 1e-3);
    }
    EXPECT_EQ(system->Particles().size(), 50u);
    system->Stop(true);
    EXPECT_TRUE(system->Particles().empty());
}

TEST_F(ParticleSystemTest, TheRendererDrawsParticlesInTheirCanvasOrder) {
    constexpr Color kGreen = Color::FromHex(0x30C040);
    constexpr Color kRed = Color::FromHex(0xE04030);
    SceneObject* low = MakeCanvas(1, "Low");
    ParticleSystem* system = Emitter(low, 50, 50);
    system->bursts = {{0, 1}};
    system->startSpeed = {0, 0};
    system->startSize = {20, 20};
    system->startLifetime = {10, 10};
    system->color = kGreen;
    // A white, opaque end tint keeps the color the same over life, so pixels can be compared
    // exactly.
    system->endTint = {1, 1, 1, 1};
    system->Play();
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 50, 50), Hex(kGreen)) << "a square of 20 around its point";
    EXPECT_EQ(At(*frame, 58, 42), Hex(kGreen));
    EXPECT_EQ(At(*frame, 65, 50), Background());

    SceneObject* high = MakeCanvas(2, "High");
    MakeImage(high, 45, 45, 10, 10, kRed);
    frame = Frame();
    EXPECT_EQ(At(*frame, 50, 50), Hex(kRed)) << "a higher canvas covers them";
    low->GetComponent<Canvas>()->sortingOrder = 3;
    frame = Frame();
    EXPECT_EQ(At(*frame, 50, 50), Hex(kGreen)) << "and they cover a lower one";
}

}  // namespace
