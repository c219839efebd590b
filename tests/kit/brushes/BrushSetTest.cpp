#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.hpp"
#include "kit/brushes/Brush.hpp"
#include "kit/brushes/BrushSet.hpp"

namespace {

class BrushSetTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
};

// Stored stroke logs name brushes by id and a replay finds them in a set of its own, so every id is
// one brush, in every set made.
TEST_F(BrushSetTest, EachBrushHasItsOwnIdWhichNamesItsObjectAndFindsItInAnotherSet) {
    engine::SceneObject* parent = engine::SceneObject::Create("Brushes");
    const kit::BrushSet set = kit::BrushSet::Create(parent);
    const kit::BrushSet other = kit::BrushSet::Create(engine::SceneObject::Create("ReplayBrushes"));
    ASSERT_EQ(set.all.size(), parent->GetChildren().size());
    std::set<std::string> ids;
    for (kit::Brush* brush : set.all) {
        const std::string id = brush->BrushName();
        SCOPED_TRACE(id);
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(ids.insert(id).second) << "two brushes share an id";
        EXPECT_EQ(brush->GetSceneObject().GetParent(), parent);
        EXPECT_EQ(set.Find(id), brush);
        kit::Brush* twin = other.Find(id);
        ASSERT_NE(twin, nullptr);
        EXPECT_NE(twin, brush);
        EXPECT_EQ(typeid(*twin), typeid(*brush));
        EXPECT_EQ(twin->regionLimited, brush->regionLimited);
        EXPECT_EQ(twin->description.soundTag, brush->description.soundTag);
    }
    EXPECT_EQ(set.Find("No Such Brush"), nullptr);
}

}  // namespace
