/*
 * Runs singleton components through scene changes and checks which instance survives, which is
 * deleted and when a new one is made. The fixture registers small scenes whose builders place one
 * component each. A test loads them through Load and then compares addresses, object names and
 * parents. The persistent kind outlives its scene, the per-scene kind goes with it, and the third
 * kind stays alive and is told of each level loaded. The current instance is state shared by the
 * whole type, so the order of loads and first reads within a test decides what is found.
 */
#include <gtest/gtest.h>

#include "app/core/GenericSingleton.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class TestService : public GenericManager<TestService> {
public:
    // Goes up once per run of the creation step, so a value of 1 shows that later reads returned
    // the same object without setting it up again.
    int created = 0;

protected:
    void OnSingletonCreate() override { ++created; }
};

class SceneController : public GenericSingleton<SceneController> {};

class LevelWatcher : public GenericDontDestroyOnLoad<LevelWatcher> {
public:
    std::vector<std::string> levels;
    static LevelWatcher* Current() { return GetInstance(); }

protected:
    // Names are kept in order of arrival, so the list shows both which loads were heard and
    // whether one was reported twice.
    void OnLevelLoaded(Scene& scene) override { levels.push_back(scene.GetName()); }
};

class SingletonTest : public testsupport::EngineTest {
protected:
    SingletonTest() {
        SceneManager::RegisterScene("Plain", [](Scene&) { SceneObject::Create("content"); });
        // The object is named "placed" and not after the type, which lets a test tell an instance
        // found in the scene from one made by the first read, whose name would be "TestService".
        SceneManager::RegisterScene("WithService", [](Scene&) { SceneObject::Create("placed")->AddComponent<TestService>(); });
        SceneManager::RegisterScene("WithController", [](Scene&) { SceneObject::Create("ctl")->AddComponent<SceneController>(); });
        SceneManager::RegisterScene("WithWatcher", [](Scene&) { SceneObject::Create("watcher")->AddComponent<LevelWatcher>(); });
    }
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        // The frame after the request lets the scene change take effect, so callers can look at
        // the new scene's objects as soon as this returns.
        engine.RunFrame();
    }
};

TEST_F(SingletonTest, APersistentInstanceIsCreatedNamedAfterItsTypeAndKeptAcrossScenes) {
    EXPECT_FALSE(TestService::HasInstance());
    TestService& first = TestService::Instance();
    EXPECT_EQ(first.GetName(), "TestService");
    // An assertion that ends the test, because the next line follows the parent pointer.
    ASSERT_NE(first.GetSceneObject().GetParent(), nullptr);
    EXPECT_EQ(first.GetSceneObject().GetParent()->GetName(), "PersistantSingletons");
    EXPECT_EQ(first.created, 1) << "the creation step ran inside the first read";
    for (int i = 0; i < 3; ++i) {
        Load("Plain");
        // Comparing addresses and not names matters here: a new instance made after a scene change
        // would carry the same name.
        EXPECT_EQ(&TestService::Instance(), &first);
    }
    EXPECT_TRUE(TestService::HasInstance());
}

TEST_F(SingletonTest, ASecondPersistentCopyIsDeletedByTheNextFrame) {
    Load("WithService");
    TestService& first = TestService::Instance();
    EXPECT_EQ(first.GetSceneObject().GetName(), "placed") << "a placed instance is found, not created";
    // The scene's builder runs a second time and places another TestService while the first one is
    // still alive, which makes the duplicate.
    Load("WithService");
    EXPECT_EQ(CountLog("Deleting duplicate"), 1);
    // The log already reports the deletion after the load's own frame, but the object is only
    // counted as gone after one more.
    engine.RunFrame();
    EXPECT_EQ(engine.FindObjectsByType<TestService>().size(), 1u);
    EXPECT_EQ(&TestService::Instance(), &first);
}

TEST_F(SingletonTest, HasInstanceStaysFalseUntilTheFirstRead) {
    Load("WithService");
    // The component exists in the scene, yet HasInstance says false: it reports what a read has
    // already settled on and does not search by itself.
    EXPECT_NE(engine.FindFirstObjectByType<TestService>(), nullptr);
    EXPECT_FALSE(TestService::HasInstance());
    TestService::Instance();
    EXPECT_TRUE(TestService::HasInstance());
}

TEST_F(SingletonTest, APerSceneInstanceGoesWithItsScene) {
    Load("WithController");
    SceneController& first = SceneController::Instance();
    EXPECT_EQ(first.GetSceneObject().GetParent()->GetName(), "NonPersistantSingletons");
    Load("Plain");
    // Asked before any new read, since the call to Instance below would create a replacement and
    // hide that the old one went away.
    EXPECT_FALSE(SceneController::HasInstance());
    EXPECT_TRUE(SceneController::IsDestroyed());
    SceneController& fresh = SceneController::Instance();
    EXPECT_EQ(fresh.GetName(), "SceneController");
    // The container went with the earlier scene too, so the one found now must have been made
    // again in the active scene.
    EXPECT_EQ(engine.FindSceneObject("NonPersistantSingletons")->GetScene()->GetName(), "Plain");
}

TEST_F(SingletonTest, ContainersAreSharedByAllSingletonTypes) {
    TestService& service = TestService::Instance();
    Load("WithController");
    SceneController& controller = SceneController::Instance();
    // The container is asked for through two different template arguments and must be the same
    // object, so it cannot be kept separately for each type.
    EXPECT_EQ(&GenericSingleton<TestService>::PersistantContainer(), service.GetSceneObject().GetParent());
    EXPECT_EQ(&GenericSingleton<SceneController>::PersistantContainer(), service.GetSceneObject().GetParent());
    EXPECT_EQ(&GenericSingleton<TestService>::NonPersistantContainer(), controller.GetSceneObject().GetParent());
}

TEST_F(SingletonTest, QuittingForgetsTheInstance) {
    TestService::Instance();
    engine.Shutdown();
    EXPECT_FALSE(TestService::HasInstance());
}

TEST_F(SingletonTest, ASecondDontDestroyOnLoadCopyDiesInItsCreationStep) {
    Load("WithWatcher");
    LevelWatcher* first = LevelWatcher::Current();
    ASSERT_NE(first, nullptr);
    // The later checks go through this Ref and not the raw pointer, so that the first watcher's
    // survival can be tested before it is used.
    Ref<LevelWatcher> keep(first);
    Load("WithWatcher");
    EXPECT_EQ(engine.FindObjectsByType<LevelWatcher>().size(), 1u) << "gone at once, not at the end of the frame";
    Load("Plain");
    EXPECT_TRUE(keep);
    // Three loads give three entries. The first is the watcher's own scene, so it hears the load
    // that brought it in, and the second copy adds nothing to this list.
    EXPECT_EQ(keep->levels, (std::vector<std::string>{"WithWatcher", "WithWatcher", "Plain"}));
}

}  // namespace

namespace {

TEST_F(SingletonTest, AnInstanceCreatedWhileASceneIsBuiltIsNoDuplicate) {
    // The first read happens inside the builder, when the scene is still being filled, so the
    // instance is created in the middle of a load.
    SceneManager::RegisterScene("AsksWhileBuilding", [](Scene&) { TestService::Instance(); });
    Load("AsksWhileBuilding");
    // A further frame gives a wrongly detected duplicate time to be reported before the log is
    // counted.
    engine.RunFrame();
    EXPECT_EQ(CountLog("Deleting duplicate"), 0);
    EXPECT_TRUE(TestService::HasInstance());
    EXPECT_EQ(TestService::Instance().created, 1);
}

}  // namespace
