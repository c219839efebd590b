/*
 * Tests that a UIPagination lays its child pages one reference screen apart along one axis, then
 * slides them together until a chosen page sits at the origin. The fixture keeps the pages in
 * child order, so a test acts on the pagination and compares all the offsets as one list. A last
 * test covers a UITemplateUnit, which updates its view for each value it is given.
 */
#include "app/ui/lists/UIPagination.hpp"

#include <gtest/gtest.h>

#include "app/ui/lists/UITemplateUnit.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

using namespace engine;
using namespace wobblo;

namespace {

class UIPaginationTest : public testsupport::AppUiTest {
protected:
    UIPagination* MakePages(bool horizontal, int count) {
        SceneObject* screen = SceneObject::Create("Screen");
        scenes::MakeCanvas(*screen, 0);
        SceneObject* holder = scenes::AddUiObject(screen, "Pages");
        // Inactive while it is built, so the pages, the axis and the scaler are all in place when
        // the holder is activated.
        holder->SetActive(false);
        for (int i = 0; i < count; ++i) {
            SceneObject* page = scenes::AddUiObject(holder, "Page" + std::to_string(i));
            pages.push_back(scenes::Stretch(page));
        }
        auto* pagination = holder->AddComponent<UIPagination>();
        pagination->IsHorizontal = horizontal;
        pagination->canvasScaler = screen->GetComponent<CanvasScaler>();
        pagination->canvasScaler->referenceResolution = {1080, 1920};
        holder->SetActive(true);
        return pagination;
    }

    std::vector<float> Along(bool horizontal) const {
        std::vector<float> at;
        for (RectTransform* page : pages) at.push_back(horizontal ? page->anchoredPosition.x : page->anchoredPosition.y);
        return at;
    }

    std::vector<RectTransform*> pages;
};

TEST_F(UIPaginationTest, PagesAreLaidSideBySideFromTheLastChild) {
    for (bool horizontal : {true, false}) {
        // MakePages appends to the list, so the first pass's three pages would otherwise be
        // compared as well.
        pages.clear();
        MakePages(horizontal, 3);
        const float p = horizontal ? 1080 : 1920;
        // With p = 1080, child 2 lies at 0, child 1 at 1080 and child 0 at 2160.
        EXPECT_EQ(Along(horizontal), (std::vector<float>{2 * p, p, 0}));
        EXPECT_EQ(Along(!horizontal), (std::vector<float>{0, 0, 0}));
    }
}

TEST_F(UIPaginationTest, BringingAPageToViewSlidesEveryPageAndLocksInputWhileSliding) {
    UIPagination* pagination = MakePages(true, 3);
    pagination->BringPageToView(pages[0]);
    engine.RunFrame();
    for (RectTransform* page : pages) EXPECT_FALSE(page->GetComponent<CanvasGroup>()->interactable);
    engine.RunForSeconds(0.3);
    // Page 0 started at 2160, so every page has moved by -2160: 2160, 1080, 0 became 0, -1080,
    // -2160.
    EXPECT_EQ(Along(true), (std::vector<float>{0, -1080, -2160}));
    for (RectTransform* page : pages) EXPECT_TRUE(page->GetComponent<CanvasGroup>()->interactable);

    // The page already in view: everything slides to where it already is.
    pagination->BringPageToView(pages[0]);
    engine.RunForSeconds(0.3);
    EXPECT_EQ(Along(true), (std::vector<float>{0, -1080, -2160}));
}

struct NameUnit : UITemplateUnit<std::string> {
    std::vector<std::string> shown;
    // Keeps each value in order, so a missed or doubled update shows up in the list.
    void UpdateUI() override { shown.push_back(mData); }
};

TEST_F(UIPaginationTest, ATemplateUnitShowsEachElementItIsGiven) {
    SceneObject* root = nullptr;
    MakePanel("Unused", root);
    SceneObject* object = scenes::AddUiObject(root, "Unit");
    auto* unit = object->AddComponent<NameUnit>();
    unit->SetData("Cat");
    unit->SetData("Dog");
    EXPECT_EQ(unit->shown, (std::vector<std::string>{"Cat", "Dog"}));
}

}  // namespace
