/*
 * Tests the particle effects of the colouring screen: emitting them by tag, their clean-up, their
 * drawing order and the sparkle on the chosen tool. EmitParticle returns the new copy, or null for
 * an unknown tag, and LiveEffects counts the copies that still exist. Time passes only when a test
 * runs the engine, so a count taken straight after emitting includes every new copy.
 */
#include <gtest/gtest.h>

#include "app/colouring/ChangeBrushOnClickController.hpp"
#include "app/colouring/ColoringScreenFixture.hpp"
#include "app/colouring/ParticleManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {
namespace {

class ParticleManagerTest : public testsupport::ColoringScreenTest {};

TEST_F(ParticleManagerTest, ATagEmitsACopyThatGoesWhenItsParticlesAreGone) {
    ParticleManager* manager = ParticleManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ParticleManager::Instance(), manager);
    engine::SceneObject* click = manager->EmitParticle("click", {300, 200});
    ASSERT_NE(click, nullptr);
    auto* sparks = click->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    // No frame has run since the call, so the particles must be there as soon as it returns.
    EXPECT_FALSE(sparks->Particles().empty());
    EXPECT_EQ(click->GetTransform().localScale.x, manager->EmitScale);
    // At the screen point it was asked for.
    const engine::Rect placed = click->GetComponent<engine::RectTransform>()->GetWorldRect();
    EXPECT_NEAR(placed.Center().x, 300, 1);
    EXPECT_NEAR(placed.Center().y, 200, 1);
    EXPECT_EQ(manager->LiveEffects(), 1);
    // Two seconds outlast the effect. The copy is gone afterwards, so click and sparks must not be
    // used below this line.
    engine.RunForSeconds(2);
    EXPECT_EQ(manager->LiveEffects(), 0);
}

TEST_F(ParticleManagerTest, AnUnknownTagDoesNothingAndSeveralTagsEmitInOrder) {
    ParticleManager* manager = ParticleManager::Instance();
    EXPECT_EQ(manager->EmitParticle("no such effect", {10, 10}), nullptr);
    EXPECT_EQ(manager->LiveEffects(), 0);
    manager->EmitMultipleParticles({"click", "nothing", "confetti"}, {500, 500});
    // The unknown tag in the middle is skipped without stopping the rest, so three tags give two
    // effects.
    EXPECT_EQ(manager->LiveEffects(), 2);
}

TEST_F(ParticleManagerTest, TheSorterDrawsItsObjectAtItsOwnOrder) {
    engine::SceneObject* object = engine::SceneObject::Create("Sorted");
    object->AddComponent<engine::RectTransform>();
    auto* sorter = object->AddComponent<ParticleSorter>();
    sorter->sortingOrder = 42;
    // The test adds no Canvas itself; the one found below appears during this frame, with the
    // order set before it.
    engine.RunFrame();
    auto* ownCanvas = object->GetComponent<engine::Canvas>();
    ASSERT_NE(ownCanvas, nullptr);
    EXPECT_TRUE(ownCanvas->overrideSorting);
    EXPECT_EQ(ownCanvas->sortingOrder, 42);
}

TEST_F(ParticleManagerTest, TheChosenToolSparklesWithParticles) {
    Open(std::make_shared<testsupport::SquarePage>());
    auto* brush = Object("BrushTool")->GetComponent<ChangeBrushOnClickController>();
    // No tool has been tapped since Open, so the brush is the one chosen from the start.
    ASSERT_TRUE(brush->IsSparkling());
    engine.RunForSeconds(1);
    EXPECT_FALSE(brush->particleSystem->Particles().empty());
    // The screen's effects are there too.
    EXPECT_NE(Object("ParticleManager"), nullptr);
}

}  // namespace
}  // namespace wobblo
