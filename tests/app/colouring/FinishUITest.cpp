/*
 * Tests for the screen shown when a colouring is done: how many stars a canvas earns, how they
 * appear and how the screen closes. StarsFor turns a canvas into a count and ShowFinishStars plays
 * whatever count it is given, so the two are tested apart and joined in the Done button test. The
 * tests work on the one FinishUI::Instance(), which is why loops that show it repeatedly call
 * RefreshFinishUI between rounds. The look is checked after the engine has run for three seconds,
 * while the sounds are already recorded when ShowFinishStars returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/colouring/SavingFixture.hpp"
#include "app/colouring/FinishUI.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

class FinishUITest : public testsupport::SavingTest {
protected:
    // Counts a star when its scale and alpha are exactly 1, so one still growing or fading in does
    // not count and the animation has to finish first.
    int StarsUp(FinishUI& finish) {
        int up = 0;
        for (auto& star : finish.StarImages) up += star->GetTransform().localScale.x == 1 && star->color.a == 1 ? 1 : 0;
        return up;
    }
    static float OkAlpha(FinishUI& finish) {
        return finish.OkButton->GetSceneObject().GetComponent<engine::CanvasGroup>()->alpha;
    }
    // True while nothing has been shown yet: banner, OK button, stars and decorations are
    // invisible and OK cannot be pressed. A single element left over makes it false.
    static bool LooksFresh(FinishUI& finish) {
        bool fresh = finish.FinishBanner->alpha == 0 && OkAlpha(finish) == 0 && !finish.OkButton->interactable;
        for (auto& star : finish.StarImages) fresh = fresh && star->GetTransform().localScale.x == 0 && star->color.a == 0;
        for (auto& decor : finish.DecorImages) fresh = fresh && decor->color.a == 0;
        return fresh;
    }
};

TEST_F(FinishUITest, StarsAreClampedToThreeAndNoneLeavesTheBannerAndOk) {
    const std::pair<int, int> cases[] = {{5, 3}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-4, 0}};
    for (auto [asked, shown] : cases) {
        SCOPED_TRACE(asked);
        FinishUI* finish = FinishUI::Instance();
        ASSERT_NE(finish, nullptr);
        finish->ShowFinishStars({}, asked);
        engine.RunForSeconds(3);
        EXPECT_EQ(StarsUp(*finish), shown);
        EXPECT_EQ(finish->FinishBanner->alpha, 1);
        EXPECT_EQ(OkAlpha(*finish), 1);
        EXPECT_TRUE(finish->OkButton->interactable);
        EXPECT_TRUE(finish->IsPanelActive);
        // The cases share one screen and the counts never rise, so a star left up would be counted
        // again: after 3, a leftover would make the case of 2 read 3.
        finish->RefreshFinishUI();
    }
}

TEST_F(FinishUITest, OkCallsBackOnceAndHidesThePanel) {
    FinishUI* finish = FinishUI::Instance();
    int calls = 0;
    finish->ShowFinishStars([&] { ++calls; }, 2);
    engine.RunForSeconds(3);
    finish->OkButton->onClick.Invoke();
    // The second press comes before another frame has run, so ignoring it cannot depend on the
    // panel closing in a later frame.
    finish->OkButton->onClick.Invoke();
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(finish->IsPanelActive);
}

TEST_F(FinishUITest, TheAchievementSoundIsFollowedByOnePraise) {
    FinishUI::Instance()->ShowFinishStars({}, 1);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "play achievement");
    const auto& praise = FinishUI::PraiseTags;
    // Cutting the five characters of "play " leaves the tag, and any tag in PraiseTags is
    // accepted.
    EXPECT_NE(std::find(praise.begin(), praise.end(), sounds[1].substr(5)), praise.end());
}

TEST_F(FinishUITest, ASceneLoadHidesTheOpenScreenAndResetsItsLook) {
    FinishUI* finish = FinishUI::Instance();
    finish->ShowFinishStars({}, 3);
    engine.RunForSeconds(3);
    // Without this the last check would prove little, as a screen that never opened looks fresh
    // too.
    ASSERT_FALSE(LooksFresh(*finish));
    engine::SceneManager::LoadScene("MainMenu");
    engine.RunFrames(3);
    // The screen must survive the load as the same object, which also keeps the pointer valid for
    // the checks below.
    ASSERT_EQ(FinishUI::Instance(), finish);
    EXPECT_FALSE(finish->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(finish->IsPanelActive);
    EXPECT_TRUE(LooksFresh(*finish));
}

TEST_F(FinishUITest, StarsFollowHowManyAreasAreColored) {
    Open(std::make_shared<testsupport::SquarePage>());
    EXPECT_EQ(FinishUI::StarsFor(*canvas), 0);
    TapTool("BucketTool");
    line->color = engine::Color(1, 0, 0, 1);
    Stroke({160, 120}, {160, 120});
    const int oneArea = FinishUI::StarsFor(*canvas);
    Stroke({20, 20}, {20, 20});
    const int everyArea = FinishUI::StarsFor(*canvas);
    // One area may earn 1 or 2 stars; only the fully coloured page is held to an exact count.
    EXPECT_GE(oneArea, 1);
    EXPECT_LT(oneArea, 3);
    EXPECT_EQ(everyArea, 3);
}

// A grid of small cells: every cell's share of the lines is more than a fifth of the cell, so a
// picture that brings the lines along in its paint would colour every cell.
class GridPage : public kit::AdvancedPageConfig {
public:
    // A line starts every 36 pixels and is 6 wide, which leaves cells of 30 by 30, 48 in all.
    static constexpr int Pitch = 36, Line = 6, Columns = 8, Rows = 6;
    GridPage() {
        // The saved picture takes this name: the reopening test looks for grid.jpg.
        SetName("grid");
        _outline = std::make_shared<engine::Texture>(Width, Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (x % Pitch < Line || y % Pitch < Line) _outline->SetPixel(x, y, engine::Color::Black());
    }
    // The centre of cell i, counted row by row from 0 to 47. Cell 9 is column 1, row 1, so its
    // centre is 36 + 21 = 57 both ways, well clear of the lines.
    static engine::Vector2 Cell(int i) {
        return {(i % Columns) * Pitch + (Pitch + Line) / 2.0f, (i / Columns) * Pitch + (Pitch + Line) / 2.0f};
    }
    engine::Vector2 GetSize() override { return {Width, Height}; }
    std::shared_ptr<engine::Texture> OutlineTexture() override { return _outline; }
    std::shared_ptr<engine::Texture> RegionTexture() override { return nullptr; }

private:
    // The extra Line closes the last column and row: 8 * 36 + 6 = 294 wide and 6 * 36 + 6 = 222
    // high.
    static constexpr int Width = Columns * Pitch + Line, Height = Rows * Pitch + Line;
    std::shared_ptr<engine::Texture> _outline;
};

// A page opened again paints from its saved file, which holds the lines drawn over the paint: that
// picture earns what it colours, whether Done follows at once or after more painting.
TEST_F(FinishUITest, AReopenedPageEarnsTheStarsOfWhatItColors) {
    struct Case {
        const char* name;
        int cellsBefore;
        bool clearBefore;
        int cellsAfter;
        int stars;
    };
    const Case cases[] = {
        {"one cell, reopened, Done", 1, false, 0, 1},
        {"one cell, reopened, sixteen more, Done", 1, false, 16, 2},
        {"one cell and cleared, reopened, Done", 1, true, 0, 0},
        {"twenty cells, reopened, thirteen more, Done", 20, false, 13, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // The cases use the same page name, so a grid.jpg from the case before would be loaded by
        // the first Open and bring its cells along.
        fs::remove_all(Image(""), error);
        Open(std::make_shared<GridPage>());
        TapTool("BucketTool");
        line->color = engine::Color(1, 0, 0, 1);
        int cell = 0;
        for (; cell < c.cellsBefore; ++cell) Stroke(GridPage::Cell(cell), GridPage::Cell(cell));
        if (c.clearBefore) {
            canvas->Clear();
            engine.RunFrame();
        }
        // Reopening reads the picture from disk, so pending saves have to be finished first.
        Camera()->WaitForSaves();
        Leave();
        Open(std::make_shared<GridPage>());
        // This holds for the cleared page too, so its 0 stars are earned with a saved picture
        // present and not for lack of one.
        ASSERT_TRUE(fs::exists(Image("grid.jpg")));
        TapTool("BucketTool");
        line->color = engine::Color(1, 0, 0, 1);
        // The index runs on from the first loop, so these taps hit cells not yet painted: 20 + 13
        // gives 33 of 48 for three stars, 1 + 16 gives 17 for two.
        for (int more = 0; more < c.cellsAfter; ++more, ++cell) Stroke(GridPage::Cell(cell), GridPage::Cell(cell));
        EXPECT_EQ(FinishUI::StarsFor(*canvas), c.stars);
    }
}

TEST_F(FinishUITest, DoneOnTheColoringScreenShowsTheFinishScreen) {
    Open(std::make_shared<testsupport::SquarePage>());
    Object("DoneButton")->GetComponent<engine::Button>()->onClick.Invoke();
    engine.RunForSeconds(3);
    FinishUI* finish = FinishUI::Instance();
    EXPECT_TRUE(finish->GetSceneObject().IsActiveInHierarchy());
    EXPECT_TRUE(finish->IsPanelActive);
    // Nothing was painted, yet Done still opens the screen.
    EXPECT_EQ(finish->StarsShown(), 0);
    // The card shows the child's own picture: the paint with the page's lines over it.
    EXPECT_EQ(finish->PicturePaint->texture, canvas->PaintTexture());
    EXPECT_EQ(finish->PictureLines->texture, canvas->OutlineTexture());
    EXPECT_TRUE(finish->PicturePaint->GetSceneObject().IsActiveInHierarchy());
}

TEST_F(FinishUITest, EarnedStarsAreLitTheOthersShowAsOutlinesAndOnlyAPaintedPageIsPraised) {
    const struct {
        int stars;
        const char* banner;
        std::size_t sounds;
    } cases[] = {{0, "Let's colour it!", 0}, {1, "Well done!", 2}, {2, "Well done!", 2}, {3, "Well done!", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        FinishUI* finish = FinishUI::Instance();
        // The list keeps growing over the cases, and showing the stars adds to it at once, so it
        // is emptied before the call and not after.
        sounds.clear();
        finish->ShowFinishStars({}, c.stars);
        engine.RunForSeconds(3);
        EXPECT_EQ(StarsUp(*finish), c.stars);
        ASSERT_EQ(finish->StarOutlines.size(), 3u);
        for (auto& outline : finish->StarOutlines) EXPECT_EQ(outline->color.a, 1);
        EXPECT_EQ(finish->BannerTitle->GetText(), c.banner);
        EXPECT_EQ(sounds.size(), c.sounds);
        finish->RefreshFinishUI();
    }
}

}  // namespace
}  // namespace wobblo
