/*
 * Drives an engine frame by frame and checks scene loading, object lookup, templates and
 * parenting. Marker components append their lifecycle steps to a shared event list and the fixture
 * adds an entry when a scene has loaded, so tests can compare order as well as outcome. A load
 * call only makes the request; the work happens in the next RunFrame, so checks on the loaded
 * scene come after a frame. A test that cares only about later steps clears the list after its
 * setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Shared by the components and the fixture's listener; it outlives a single test, so the fixture
// empties it before each one.
std::vector<std::string> events;

class Marker : public Component {
public:
    int value = 0;

protected:
    // Logs the value seen at creation, which shows whether the field was assigned before or after
    // this step ran.
    void OnCreate() override { events.push_back(GetName() + ":OnCreate value=" + std::to_string(value)); }
    void OnEnable() override { events.push_back(GetName() + ":OnEnable"); }
    void Start() override { events.push_back(GetName() + ":Start"); }
    void OnDestroy() override { events.push_back(GetName() + ":OnDestroy"); }
};

class Other : public Component {};

class SceneTest : public testsupport::EngineTest {
protected:
    SceneTest() {
        events.clear();
        // The builder creates objects without naming the scene; they belong to the one being
        // loaded. The value is assigned through the pointer from AddComponent, which works only
        // because OnCreate waits until the builder has finished.
        SceneManager::RegisterScene("First", [](Scene&) {
            SceneObject* root = SceneObject::Create("first root");
            root->AddComponent<Marker>()->value = 1;
            SceneObject::Create("first child", root)->AddComponent<Marker>()->value = 2;
        });
        SceneManager::RegisterScene("Second", [](Scene&) { SceneObject::Create("second root")->AddComponent<Marker>(); });
        SceneManager::SceneLoaded().AddListener([](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.GetName()); });
    }
};

TEST_F(SceneTest, LoadingHappensInTheNextFrameWithFieldsSetBeforeTheCreationStep) {
    auto operation = SceneManager::LoadSceneAsync("First");
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(events.empty());
    engine.RunFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->HasFailed());
    // Creation and enabling run as a pair for one object before the next object gets its turn. The
    // loaded notification follows, and Start comes last for both, so a listener runs before the
    // objects have started.
    EXPECT_EQ(events, (std::vector<std::string>{"first root:OnCreate value=1", "first root:OnEnable",
                                                "first child:OnCreate value=2", "first child:OnEnable", "loaded First",
                                                "first root:Start", "first child:Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "First");
}

TEST_F(SceneTest, SingleModeReplacesScenesButKeepsObjectsKeptAcrossScenes) {
    SceneManager::LoadScene("First");
    engine.RunFrame();
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* keptChild = SceneObject::Create("kept child", kept);
    KeepAcrossScenes(keptChild);
    // A Ref turns false once its target is destroyed, so it can be tested after the scene change,
    // when a plain pointer to a destroyed object could not.
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> firstRoot(engine.FindSceneObject("first root"));
    events.clear();

    SceneManager::LoadScene("Second");
    engine.RunFrame();
    EXPECT_FALSE(firstRoot);
    EXPECT_TRUE(keptRef) << "keeping a child keeps its root";
    EXPECT_EQ(kept->GetScene()->GetName(), "DontDestroyOnLoad");
    // The old scene is torn down before the new one creates its objects, hence the destruction
    // entry in front.
    EXPECT_EQ(events.front(), "first root:OnDestroy");
    std::vector<std::string> names;
    // The scene that holds kept objects is not listed among the loaded ones, so only "Second" is
    // expected.
    for (Scene* s : SceneManager::GetLoadedScenes()) names.push_back(s->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Second"}));
    EXPECT_NE(engine.FindSceneObject("kept child"), nullptr);
}

TEST_F(SceneTest, AdditiveModeKeepsTheLoadedScenes) {
    SceneManager::LoadScene("First");
    // Both requests are queued before a frame runs, and the single frame below completes both in
    // order.
    SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    engine.RunFrame();
    EXPECT_EQ(SceneManager::GetLoadedScenes().size(), 2u);
    EXPECT_NE(SceneManager::GetSceneByName("First"), nullptr);
}

TEST_F(SceneTest, AnUnregisteredSceneFailsAndLeavesTheCurrentOne) {
    SceneManager::LoadScene("First");
    engine.RunFrame();
    // A failed load still ends as done, so code waiting for it is released and has to check
    // HasFailed. The active scene is not unloaded for a name that cannot be found.
    auto operation = SceneManager::LoadSceneAsync("Nowhere");
    engine.RunFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->HasFailed());
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "First");
    EXPECT_EQ(CountLog("Scene 'Nowhere' couldn't be loaded because it has not been registered"), 1);
}

TEST_F(SceneTest, FindingSkipsInactiveObjectsUnlessAskedAndFollowsHierarchyOrder) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", a);
    Other* inB = b->AddComponent<Other>();
    SceneObject* c = SceneObject::Create("c");
    c->AddComponent<Other>();
    // Hierarchy order puts b, a child of a, ahead of the later root c.
    EXPECT_EQ(engine.FindFirstObjectByType<Other>(), inB);
    EXPECT_EQ(engine.FindObjectsByType<Other>().size(), 2u);
    // Only a is switched off, yet b drops out of the searches too, because activity depends on the
    // ancestors. Passing true brings it back.
    a->SetActive(false);
    EXPECT_EQ(engine.FindFirstObjectByType<Other>(), c->GetComponent<Other>());
    EXPECT_EQ(engine.FindFirstObjectByType<Other>(true), inB);
    EXPECT_EQ(engine.FindSceneObject("b"), nullptr);
    EXPECT_EQ(engine.FindSceneObject("b", true), b);
    EXPECT_EQ(engine.FindFirstObjectByType<Marker>(), nullptr);
}

// The builder runs once per Instantiate, so the two copies share no objects. As in a scene
// builder, the fields are set before OnCreate sees them.
TEST_F(SceneTest, TemplatesMakeAFreshHierarchyWithFieldsSetBeforeTheCreationStep) {
    Resources::Register("Overlays/Badge", Template("Badge", [](SceneObject& root) {
        root.AddComponent<Marker>()->value = 7;
        SceneObject::Create("Label", &root)->AddComponent<Marker>()->value = 8;
    }));
    ASSERT_NE(Resources::Load("Overlays/Badge"), nullptr);
    EXPECT_EQ(Resources::Load("Overlays/Missing"), nullptr);

    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* first = Resources::Load("Overlays/Badge")->Instantiate(holder);
    SceneObject* second = Resources::Load("Overlays/Badge")->Instantiate();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), "Badge");
    EXPECT_EQ(first->GetParent(), holder);
    EXPECT_NE(first->Find("Label"), nullptr);
    EXPECT_NE(first->Find("Label"), second->Find("Label"));
    // Each Marker logs OnCreate and then OnEnable, so Badge fills entries 0 and 1 and Label starts
    // at 2. No frame runs here, so no Start entry gets in between.
    EXPECT_EQ(events[0], "Badge:OnCreate value=7");
    EXPECT_EQ(events[2], "Label:OnCreate value=8");
}

TEST_F(SceneTest, ATemplateMayStartSwitchedOff) {
    Template hidden("Hidden", [](SceneObject& root) {
        root.AddComponent<Marker>();
        // Switching the root off inside the builder holds back even OnCreate; the step runs at
        // once when the copy is first activated.
        root.SetActive(false);
    });
    SceneObject* copy = hidden.Instantiate();
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_TRUE(events.empty());
    copy->SetActive(true);
    EXPECT_EQ(events.front(), "Hidden:OnCreate value=0");
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().localPosition = {100, 50};
    parent->GetTransform().localScale = {2, 2, 1};
    parent->GetTransform().localEulerAngles.z = 90;
    SceneObject* child = SceneObject::Create("child");
    child->GetTransform().localPosition = {120, 50};

    child->SetParent(parent, true);
    Vector3 world = child->GetTransform().GetPosition();
    EXPECT_NEAR(world.x, 120, 1e-3);
    EXPECT_NEAR(world.y, 50, 1e-3);
    // The child lies (20, 0) from the parent in world space. Undoing the 90 degree turn gives (0,
    // -20), and dividing by the scale of 2 gives (0, -10). The local scale becomes 1 / 2 = 0.5 for
    // the same reason.
    EXPECT_NEAR(child->GetTransform().localPosition.y, -10, 1e-3) << "20 to the right is -10 along the turned axis";
    EXPECT_NEAR(child->GetTransform().localScale.x, 0.5f, 1e-6);

    SceneObject* other = SceneObject::Create("other");
    other->GetTransform().localPosition = {5, 5};
    // With false the local numbers stay as they are, so the object moves in the world instead.
    other->SetParent(parent, false);
    EXPECT_EQ(other->GetTransform().localPosition, (Vector3{5, 5}));
}

TEST_F(SceneTest, SiblingOrderAndPathLookup) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    SceneObject* b = SceneObject::Create("b", root);
    SceneObject* deep = SceneObject::Create("deep", b);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("deep"), nullptr) << "each level is a direct child";
    EXPECT_EQ(root->Find("b/none"), nullptr);
    a->SetParent(a);
    deep->GetParent();
    // deep is a child of b, so this would close a loop; the call leaves b where it was.
    b->SetParent(deep);
    EXPECT_EQ(b->GetParent(), root) << "no object becomes its own ancestor";
}

}  // namespace
