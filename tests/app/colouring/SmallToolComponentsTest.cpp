/*
 * Tries four small components on bare objects, without the colouring screen around them: a toggle
 * that hides its background, an image with a random colour, a tap that opens a scene and a list
 * filled from textures. Each test builds just the objects its component needs and then triggers it
 * by a state change, a tap or a direct call. The order of building matters where a component acts
 * as soon as it is switched on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "app/colouring/AddTextureToList.hpp"
#include "app/colouring/ChangeLineTextureOnClickController.hpp"
#include "app/colouring/OpenSceneOnClickController.hpp"
#include "app/colouring/SliderFill.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/KitState.hpp"

namespace wobblo {
namespace {

using SmallToolComponentsTest = testsupport::AppUiTest;
using engine::SceneObject;

TEST_F(SmallToolComponentsTest, AToggleHidesItsBackgroundWhileOn) {
    SceneObject* object = scenes::AddUiObject(nullptr, "Toggle");
    auto* face = object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->targetGraphic = face;
    // Added last, when the toggle and its target graphic are in place. The background then follows
    // the toggle at once, with no frame in between.
    object->AddComponent<DisableToggleGraphicThenOn>();
    EXPECT_TRUE(face->IsEnabled());
    toggle->SetIsOn(true);
    EXPECT_FALSE(face->IsEnabled());
    toggle->SetIsOn(false);
    EXPECT_TRUE(face->IsEnabled());
}

TEST_F(SmallToolComponentsTest, AnImageTakesOneOfItsColorsEachTimeItIsSwitchedOn) {
    const std::vector<engine::Color> colors = {engine::Color::FromHex(0xFF0000), engine::Color::FromHex(0x00FF00),
                                                engine::Color::FromHex(0x0000FF)};
    SceneObject* object = scenes::AddUiObject(nullptr, "Dot");
    // The object is switched off before the component is added, so its list of colours can be
    // filled before the first time it is switched on.
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    // Black is not in the list, so an image that kept its first colour would fail the search
    // below.
    image->color = engine::Color::Black();
    auto* random = object->AddComponent<RandomColorOnImage>();
    random->Colors = colors;
    std::set<unsigned> seen;
    for (int i = 0; i < 40; ++i) {
        object->SetActive(true);
        EXPECT_NE(std::find(colors.begin(), colors.end(), image->color), colors.end());
        // Packs a colour into one number so that the set can tell them apart: red gives 4, green 2
        // and blue 1.
        seen.insert(static_cast<unsigned>(image->color.r * 4 + image->color.g * 2 + image->color.b));
        object->SetActive(false);
    }
    // With even picks, one given colour stays away 40 times with a chance of (2/3)^40, about one
    // in eleven million, so the test does not fail by bad luck in practice.
    EXPECT_EQ(seen.size(), 3u) << "every colour comes up in 40 picks";
}

TEST_F(SmallToolComponentsTest, OpeningASceneDirectlyForgetsThePage) {
    engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
    kit::KitState::selectedPage = std::make_shared<kit::BlankPageConfig>();
    auto* opener = scenes::AddUiObject(nullptr, "Open")->AddComponent<OpenSceneOnClickController>();
    opener->SceneName = "Elsewhere";
    engine::PointerEventData tap;
    opener->OnPointerClick(tap);
    // The scene is loaded in the frames after the tap, not within it, so they have to run before
    // the active scene is checked.
    engine.RunFrames(2);
    EXPECT_FALSE(kit::KitState::selectedPage);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetName(), "Elsewhere");
}

TEST_F(SmallToolComponentsTest, ATextureListGetsOneNamedToggleShowingEachPicture) {
    SceneObject* list = scenes::AddUiObject(nullptr, "List");
    // An entry from before, which Populate has to clear away: the list must end with two children,
    // not three.
    scenes::AddUiObject(list, "Old");
    auto* filler = list->AddComponent<AddTextureToList>();
    filler->textureToggle = engine::Template("TextureToggle", [](SceneObject& cell) {
        cell.AddComponent<engine::RectTransform>();
        cell.AddComponent<engine::Toggle>();
        cell.AddComponent<ChangeLineTextureOnClickController>();
        // The inner call makes "Frame" and the outer one puts "Image" under it, which is the path
        // "Frame/Image" used by the check below.
        scenes::AddUiObject(scenes::AddUiObject(&cell, "Frame"), "Image")->AddComponent<engine::Image>();
    });
    for (const char* name : {"Dots", "Waves"}) {
        auto texture = std::make_shared<engine::Texture>(8, 8, name);
        filler->Textures.push_back(std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 8, 8},
                                                                    engine::Vector2{0.5f, 0.5f}, name));
    }
    filler->Populate();
    const auto children = list->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    // The children come in the order of Textures, so one index serves both lists. The name, the
    // line texture and the picture shown must all belong to the same entry.
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->GetName(), filler->Textures[i]->GetName());
        EXPECT_EQ(children[i]->GetComponent<ChangeLineTextureOnClickController>()->Texture,
                  filler->Textures[i]->GetTexture());
        EXPECT_EQ(children[i]->Find("Frame/Image")->GetComponent<engine::Image>()->sprite, filler->Textures[i]);
    }
}

}  // namespace
}  // namespace wobblo
