/*
 * Exercises the helpers for scene objects, texts, sprites, toggles and anchors on small scenes
 * built inside each test. Most tests create objects, call one helper and read the engine's own
 * state back, so they check the effect on the scene as well as what is returned. Destruction is
 * deferred by the engine, which is why the hierarchy test runs a frame before it expects the
 * children to be gone.
 */
#include <gtest/gtest.h>

#include "app/core/ComponentExtensions.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace wobblo;

namespace {

// An empty component, enough to reach a scene object through something attached to it.
class Probe : public Component {};

// Not a scene object and not a component.
class Stray : public Object {};

class ComponentExtensionsTest : public testsupport::EngineTest {
protected:
    // Turns objects into their names in the same order, so that whole traversals can be compared
    // as lists.
    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> names;
        for (SceneObject* o : objects) names.push_back(o->GetName());
        return names;
    }
    // root ─ a ─ a1
    //      │   └ a2
    //      └ b ─ b1 (named "a1" too)
    SceneObject* MakeTree() {
        SceneObject* root = SceneObject::Create("root");
        SceneObject* a = SceneObject::Create("a", root);
        SceneObject::Create("a1", a);
        SceneObject::Create("a2", a);
        SceneObject* b = SceneObject::Create("b", root);
        SceneObject::Create("a1", b)->SetLayer(9);
        return root;
    }
};

using Names_t = std::vector<std::string>;

TEST_F(ComponentExtensionsTest, ActivateTakesSceneObjectsAndComponentsAndIgnoresAbsentOnes) {
    SceneObject* o = SceneObject::Create("o");
    Probe* p = o->AddComponent<Probe>();
    ComponentExtensions::Deactivate(o);
    EXPECT_FALSE(o->IsActiveSelf());
    // Given a component, the helper switches the scene object that owns it, here the one
    // deactivated just before.
    ComponentExtensions::Activate(p);
    EXPECT_TRUE(o->IsActiveSelf());

    Ref<SceneObject> gone(SceneObject::Create("gone"));
    // Immediate destruction leaves the Ref pointing at a dead object, which must be treated like
    // null.
    DestroyImmediate(gone.Get());
    EXPECT_NO_THROW(ComponentExtensions::Activate(gone));
    // The cast gives the null pointer a type, so that the overload for Object is chosen.
    EXPECT_NO_THROW(ComponentExtensions::Deactivate(static_cast<Object*>(nullptr)));

    Stray stray;
    // An absent object is ignored, but one of the wrong kind is an error.
    EXPECT_THROW(ComponentExtensions::Activate(&stray), std::invalid_argument);
}

TEST_F(ComponentExtensionsTest, HierarchyQueries) {
    SceneObject* root = MakeTree();
    EXPECT_EQ(Names(ComponentExtensions::GetFirstLevelChildren(root)), (Names_t{"a", "b"}));
    // The walk is depth first with each parent ahead of its children, and the root itself is left
    // out.
    EXPECT_EQ(Names(ComponentExtensions::GetAllChildren(root)), (Names_t{"a", "a1", "a2", "b", "a1"}));
    // Results follow the order of the requested names, not of the tree, and a name without a match
    // leaves no gap: three names give two objects.
    auto found = ComponentExtensions::FindObjectsInChildren(root, {"b", "missing", "a1"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetName(), "b");
    EXPECT_EQ(found[1]->GetParent()->GetName(), "a") << "the first a1 in depth-first order";

    // With "a" switched off, only "b" is left among the active children.
    root->Find("a")->SetActive(false);
    EXPECT_EQ(Names(ComponentExtensions::GetActiveChilds(root)), (Names_t{"b"}));

    ComponentExtensions::DestroyChildren(root);
    EXPECT_EQ(root->GetChildCount(), 2u) << "destruction waits for the end of the frame";
    engine.RunFrame();
    EXPECT_EQ(root->GetChildCount(), 0u);
}

TEST_F(ComponentExtensionsTest, AddChildPlacesAFreshCopyUnderTheParent) {
    // The template sets position, scale and active state to values that differ from the defaults,
    // so the checks below can tell that AddChild resets them.
    Template cell("Cell", [](SceneObject& root) {
        root.GetTransform().localPosition = {40, 40};
        root.GetTransform().localScale = {3, 3, 1};
        root.SetActive(false);
    });
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetLayer(5);
    SceneObject::Create("existing", parent);

    SceneObject* first = ComponentExtensions::AddChild(parent, &cell, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), parent);
    // "existing" held index 0 before, so the copy was moved in front of it and not appended.
    EXPECT_EQ(first->GetSiblingIndex(), 0);
    EXPECT_EQ(first->GetTransform().localPosition, Vector3{});
    EXPECT_EQ(first->GetTransform().localScale, Vector3::One());
    // The layer comes from the parent; the template does not set one.
    EXPECT_EQ(first->GetLayer(), 5);
    EXPECT_TRUE(first->IsActiveSelf());

    SceneObject* orphan = ComponentExtensions::AddChild(nullptr, &cell);
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(orphan->IsActiveSelf()) << "without a parent the copy stays as the template made it";
    // Without a template there is nothing to copy, and the result is null even though a parent is
    // given.
    EXPECT_EQ(ComponentExtensions::AddChild(parent, nullptr), nullptr);
}

TEST_F(ComponentExtensionsTest, SetTextWritesOnlyChangesAndTurnsNoneIntoEmpty) {
    Text* text = SceneObject::Create("label")->AddComponent<Text>();
    ComponentExtensions::SetText(text, "Hello");
    EXPECT_EQ(text->GetText(), "Hello");
    ComponentExtensions::SetText(text, 42);
    EXPECT_EQ(text->GetText(), "42");
    // A null C string has to be caught before it becomes a std::string, which cannot be built from
    // null.
    ComponentExtensions::SetText(text, static_cast<const char*>(nullptr));
    EXPECT_EQ(text->GetText(), "");
    ComponentExtensions::SetText(text, std::optional<std::string>{});
    EXPECT_EQ(text->GetText(), "");
    // A missing label is skipped, so callers need not test for one.
    EXPECT_NO_THROW(ComponentExtensions::SetText(nullptr, "x"));
}

TEST_F(ComponentExtensionsTest, GetSpriteCoversTheWholeTexture) {
    auto texture = std::make_shared<Texture>(64, 32, "thumb");
    auto sprite = ComponentExtensions::GetSprite(texture);
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 64, 32}));
    // The pivot is a fraction of the rectangle: 0.5 of 64 by 32 is the point (32, 16).
    EXPECT_EQ(sprite->GetPivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->GetName(), "thumb");
    Image* image = SceneObject::Create("img")->AddComponent<Image>();
    ComponentExtensions::SetImage(image, sprite);
    EXPECT_EQ(image->sprite, sprite);
}

TEST_F(ComponentExtensionsTest, GetActiveToggleFindsTheSwitchedOnOne) {
    ToggleGroup* group = SceneObject::Create("group")->AddComponent<ToggleGroup>();
    // Lets the group have no toggle switched on, the state that the first check needs.
    group->allowSwitchOff = true;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        toggles.push_back(SceneObject::Create("t" + std::to_string(i))->AddComponent<Toggle>());
        toggles.back()->SetGroup(group);
    }
    EXPECT_EQ(ComponentExtensions::GetActiveToggle(group), nullptr);
    toggles[1]->SetIsOn(true);
    // Switching on the third toggle makes the group switch off the second, so at most one is on
    // and the result is unambiguous.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(ComponentExtensions::GetActiveToggle(group), toggles[2]);
    EXPECT_FALSE(toggles[1]->IsOn());
}

TEST(RemoveSpaceAndSymbol, KeepsLettersDigitsAndUnderscore) {
    // Only ASCII letters and digits count. In the last case the accented letter is two UTF-8
    // bytes, C3 and A9, and both are dropped, which leaves "caf".
    const std::pair<const char*, const char*> cases[] = {
        {"Hello World-7!", "HelloWorld7"},
        {"", ""},
        {"snake_case ok", "snake_caseok"},
        {"tab\tand\nnewline", "tabandnewline"},
        {"caf\xC3\xA9", "caf"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ComponentExtensions::RemoveSpaceAndSymbol(in), out) << in;
}

TEST_F(ComponentExtensionsTest, SetAnchorUsesThePresetTable) {
    RectTransform* rect = SceneObject::Create("r")->AddComponent<RectTransform>();
    struct Case {
        AnchorPresets preset;
        Vector2 min, max;
    };
    // Anchors are fractions of the parent with y going up, so the top left is (0, 1). Equal
    // minimum and maximum pin a point, and different ones stretch along that axis. StretchAll
    // stays last because the check after the loop builds on its anchors.
    const Case cases[] = {
        {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
        {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
        {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
        {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
        {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        ComponentExtensions::SetAnchor(rect, c.preset, 10, -20);
        EXPECT_EQ(rect->anchorMin, c.min) << static_cast<int>(c.preset);
        EXPECT_EQ(rect->anchorMax, c.max) << static_cast<int>(c.preset);
        EXPECT_EQ(rect->anchoredPosition, (Vector2{10, -20}));
    }
    // This preset sets only the position: the anchors still read (0, 0) and (1, 1) from the
    // StretchAll case before it.
    ComponentExtensions::SetAnchor(rect, AnchorPresets::BottomStretch, 1, 2);
    EXPECT_EQ(rect->anchorMin, (Vector2{0, 0})) << "BottomStretch leaves the anchors";
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(rect->anchoredPosition, (Vector2{1, 2}));
}

}  // namespace
