/*
 * Drives a CanvasController with strokes given in page pixels and reads the colours back from its
 * paint texture. The fixture puts line settings, brushes and canvas on one scene object and keeps
 * a 32 by 16 page whose black line at x 15 and 16 parts two areas. A test activates a page, picks
 * a brush, strokes, then checks pixels on both sides of the line. Saving, taking up the selected
 * page and the zoom animation happen in engine frames, so those tests run frames by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/brushes/EraserBrush.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"
#include "kit/brushes/MagnifierBrush.hpp"
#include "kit/brushes/NeonBrush.hpp"
#include "kit/brushes/PatternBrush.hpp"
#include "kit/brushes/StampBrush.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

using kitfixtures::Is;

// KitState is global, so it is reset both before and after a test. The engine is a member and
// therefore exists before the constructor body creates the scene object. line, canvas and the
// brushes are plain pointers that the fixture does not delete.
class CanvasControllerTest : public ::testing::Test {
protected:
    CanvasControllerTest() {
        kit::KitState::Reset();
        engine::SceneObject* object = engine::SceneObject::Create("Canvas");
        object->AddComponent<engine::RectTransform>()->sizeDelta = {320, 160};
        line = object->AddComponent<kit::LineConfig>();
        brushes = kit::BrushSet::Create(object);
        canvas = object->AddComponent<kit::CanvasController>();
        canvas->line = line;
        canvas->onSave = [this](const kit::PictureSnapshot& s) { saves.push_back(s); };
        page = std::make_shared<kitfixtures::MemoryPage>();
        page->uniqueId = "split";
        page->outline = kitfixtures::SplitOutline();
        page->region = kitfixtures::SplitRegion();
    }
    ~CanvasControllerTest() override { kit::KitState::Reset(); }

    // The stroke takes its brush, colour and size from the shared LineConfig, so call this before
    // the stroke it is meant for. It leaves line->texture as it was.
    void Use(kit::Brush* brush, engine::Color color, float size = 6) {
        line->brush = brush;
        line->color = color;
        line->size = size;
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        canvas->BeginStroke(from);
        canvas->MoveStroke(to);
        canvas->EndStroke();
    }
    const engine::Texture& Paint() { return *canvas->PaintTexture(); }

    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    kit::LineConfig* line = nullptr;
    kit::CanvasController* canvas = nullptr;
    kit::BrushSet brushes;
    std::shared_ptr<kitfixtures::MemoryPage> page;
    std::vector<kit::PictureSnapshot> saves;
};

TEST_F(CanvasControllerTest, AStrokeOfARegionBrushNeverCrossesTheLine) {
    canvas->SetActivePage(page);
    brushes.brush->regionLimited = true;
    Use(brushes.brush, engine::Color(1, 0, 0, 1));
    // From the left area straight across the line into the right one.
    Drag({4, 8}, {30, 8});
    EXPECT_TRUE(Is(Paint(), 8, 8, 255, 0, 0));
    EXPECT_TRUE(Is(Paint(), 13, 8, 255, 0, 0));
    // Tolerance 0: not even a faint edge of the brush may show in the right area. Column 15 is
    // left out because the left area takes that half of the line.
    for (int x = 16; x < 32; ++x) EXPECT_TRUE(Is(Paint(), x, 8, 255, 255, 255, 0)) << x;

    // The same stroke with a brush that does not keep to areas crosses.
    brushes.brush->regionLimited = false;
    Drag({4, 4}, {30, 4});
    EXPECT_TRUE(Is(Paint(), 25, 4, 255, 0, 0));
}

TEST_F(CanvasControllerTest, TheBucketFillsTheTouchedAreaOnly) {
    // The areas come from the region image, or from the outline when the page has none, and the
    // fill must be the same. The order of the cases matters: the region is dropped from the shared
    // page and not put back.
    struct Case {
        const char* name;
        bool withRegion;
    } cases[] = {{"area map", true}, {"outline only", false}};
    for (const Case& c : cases) {
        if (!c.withRegion) page->region.reset();
        canvas->SetActivePage(page);
        Use(brushes.bucket, engine::Color(0, 1, 0, 1));
        canvas->BeginStroke({3, 3});
        canvas->EndStroke();
        // Columns 0 and 31 are the page's edges, 14 and 17 the pixels right beside the line. Over
        // all 16 rows they show that the fill reaches up to the line and does not leak past it.
        for (int y = 0; y < 16; ++y) {
            EXPECT_TRUE(Is(Paint(), 0, y, 0, 255, 0, 0)) << c.name;
            EXPECT_TRUE(Is(Paint(), 14, y, 0, 255, 0, 0)) << c.name;
            EXPECT_TRUE(Is(Paint(), 17, y, 255, 255, 255, 0)) << c.name;
            EXPECT_TRUE(Is(Paint(), 31, y, 255, 255, 255, 0)) << c.name;
        }
    }
}

TEST_F(CanvasControllerTest, TheEraserBringsBackTheStartPicture) {
    auto start = std::make_shared<engine::Texture>(32, 16);
    start->Fill(engine::Color(0, 0, 0.5f, 1));
    auto blank = std::make_shared<kit::BlankPageConfig>();
    blank->size = {32, 16};
    blank->uniqueId = "night";
    blank->SetStartImageTexture(start);
    canvas->SetActivePage(blank);
    EXPECT_TRUE(Is(Paint(), 10, 10, 0, 0, 128));
    Use(brushes.neon, engine::Color(1, 0, 1, 1), 4);
    Drag({2, 8}, {30, 8});
    // The pixel must differ from the start blue by more than 10 in at least one channel, or the
    // erasing below would prove nothing.
    EXPECT_FALSE(Is(Paint(), 16, 8, 0, 0, 128, 10)) << "the neon line shows";
    // The casts give the braced list one element type. The neon line is drawn again for each
    // eraser so that the second one has something to remove too.
    for (kit::Brush* eraser : {static_cast<kit::Brush*>(brushes.eraser), static_cast<kit::Brush*>(brushes.advancedEraser)}) {
        Use(brushes.neon, engine::Color(1, 0, 1, 1), 4);
        Drag({2, 8}, {30, 8});
        Use(eraser, engine::Color::Black(), 12);
        Drag({0, 8}, {32, 8});
        for (int x = 4; x < 28; ++x) EXPECT_TRUE(Is(Paint(), x, 8, 0, 0, 128)) << eraser->BrushName() << " " << x;
    }
}

TEST_F(CanvasControllerTest, UndoRedoAndClearWorkOnWholeStrokes) {
    canvas->SetActivePage(page);
    Use(brushes.bucket, engine::Color(0, 1, 0, 1));
    canvas->BeginStroke({3, 3});
    canvas->EndStroke();
    Use(brushes.bucket, engine::Color(1, 0, 0, 1));
    canvas->BeginStroke({20, 3});
    canvas->EndStroke();
    canvas->Clear();
    EXPECT_TRUE(Is(Paint(), 3, 3, 255, 255, 255, 0));
    ASSERT_TRUE(canvas->CanUndo());
    canvas->Undo();
    EXPECT_TRUE(Is(Paint(), 3, 3, 0, 255, 0, 0)) << "clearing is undone";
    EXPECT_TRUE(Is(Paint(), 20, 3, 255, 0, 0, 0));
    // The history held green fill, red fill and clear. The first undo took the clear, this one
    // takes the red fill alone.
    canvas->Undo();
    EXPECT_TRUE(Is(Paint(), 20, 3, 255, 255, 255, 0));
    EXPECT_TRUE(Is(Paint(), 3, 3, 0, 255, 0, 0));
    EXPECT_TRUE(canvas->CanRedo());
    canvas->Redo();
    EXPECT_TRUE(Is(Paint(), 20, 3, 255, 0, 0, 0));
    // Moving the view is not a step.
    Use(brushes.magnifier, engine::Color::Black());
    Drag({3, 3}, {10, 3});
    // Had the magnifier's drag been recorded, this undo would take it and leave the red fill at x
    // 20.
    canvas->Undo();
    EXPECT_TRUE(Is(Paint(), 20, 3, 255, 255, 255, 0));
}

TEST_F(CanvasControllerTest, ASnapshotReusesOnlyPixelsNobodyHoldsAnyMore) {
    canvas->SetActivePage(page);
    Use(brushes.bucket, engine::Color(0, 0, 1, 1));
    // Only the address is kept. The snapshot is a temporary that ends with this statement, so
    // nothing holds its texture when the next one is taken. The pointer is compared later, not
    // read through.
    const engine::Texture* first = canvas->Snapshot().paint.get();
    Drag({3, 3}, {3, 3});
    kit::PictureSnapshot held = canvas->Snapshot();
    EXPECT_EQ(held.paint.get(), first) << "the first one was let go";
    EXPECT_EQ(held.paint->Pixels(), Paint().Pixels());
    const std::vector<std::uint8_t> heldPixels = held.paint->Pixels();
    canvas->Clear();
    // held still owns its texture here, so the new picture has to go into another one.
    const kit::PictureSnapshot next = canvas->Snapshot();
    EXPECT_NE(next.paint.get(), held.paint.get());
    EXPECT_EQ(held.paint->Pixels(), heldPixels) << "a held snapshot never changes";
    EXPECT_EQ(next.paint->Pixels(), Paint().Pixels());
}

TEST_F(CanvasControllerTest, TheSaveHookGetsThePictureWithItsOutlineAtTheEndOfTheFrame) {
    canvas->SetActivePage(page);
    Use(brushes.bucket, engine::Color(0, 0, 1, 1));
    canvas->BeginStroke({3, 3});
    canvas->EndStroke();
    EXPECT_TRUE(saves.empty()) << "not in the middle of the frame";
    engine.RunFrame();
    ASSERT_EQ(saves.size(), 1u);
    // A snapshot keeps paint and outline apart, and Compose lays the outline on top. So x 15 is
    // black whatever the fill did to that column.
    const auto picture = saves[0].Compose();
    EXPECT_EQ(saves[0].uniqueId, "split");
    EXPECT_TRUE(Is(*picture, 3, 3, 0, 0, 255, 0));
    EXPECT_TRUE(Is(*picture, 15, 3, 0, 0, 0, 0)) << "the outline is drawn above";
    EXPECT_TRUE(Is(*picture, 20, 3, 255, 255, 255, 0));

    canvas->Clear();
    engine.RunFrame();
    EXPECT_EQ(saves.size(), 2u);

    struct Case {
        // Just one flag is on in each round, so each mode is shown to hold back the save by
        // itself.
        bool neon, selfie;
    } quiet[] = {{true, false}, {false, true}};
    for (const Case& c : quiet) {
        kit::KitState::neonMode = c.neon;
        kit::KitState::selfieMode = c.selfie;
        canvas->BeginStroke({3, 3});
        canvas->EndStroke();
        engine.RunFrame();
        EXPECT_EQ(saves.size(), 2u) << "neon and selfie pages save nothing";
    }
}

TEST_F(CanvasControllerTest, APageStartsFromItsSavedPictureWhenThereIsOne) {
    auto saved = std::make_shared<engine::Texture>(32, 16);
    saved->Fill(engine::Color(1, 1, 0, 1));
    int asked = 0;
    canvas->loadSavedPicture = [&](kit::PageConfig& p) -> std::shared_ptr<engine::Texture> {
        ++asked;
        return p.uniqueId == "split" ? saved : nullptr;
    };
    canvas->SetActivePage(page);
    EXPECT_TRUE(Is(Paint(), 20, 5, 255, 255, 0, 0));
    // The saved picture is the state the page opens with, not a step that could be undone.
    EXPECT_FALSE(canvas->CanUndo());
    // The eraser still goes back to the page's start, not to the saved picture.
    Use(brushes.eraser, engine::Color::Black(), 8);
    Drag({20, 8}, {22, 8});
    EXPECT_TRUE(Is(Paint(), 21, 8, 255, 255, 255));

    // The copy shares the outline and region textures. Only the id differs, and the id is what the
    // loader above decides by.
    auto other = std::make_shared<kitfixtures::MemoryPage>(*page);
    other->uniqueId = "other";
    canvas->SetActivePage(other);
    EXPECT_TRUE(Is(Paint(), 20, 5, 255, 255, 255, 0)) << "no saved picture: a clean page";
    EXPECT_EQ(asked, 2);
}

TEST_F(CanvasControllerTest, ActivationAtStartTakesTheSelectedPageAndSwitchingOffForgetsTheFlags) {
    kit::KitState::selectedPage = page;
    kit::KitState::neonMode = true;
    kit::KitState::advancedEraser = true;
    kit::KitState::thumbnailId = "123";
    std::string thumbnailSeen;
    // The listener copies the id while the hook runs, because it is cleared by the time SetActive
    // returns. This pins the order: listeners first, then the flags are cleared.
    canvas->onSwitchedOff.AddListener([&] { thumbnailSeen = kit::KitState::thumbnailId; });
    engine.RunFrame();
    ASSERT_EQ(canvas->GetActivePage(), page.get());
    EXPECT_TRUE(canvas->HasOutline());
    canvas->GetSceneObject().SetActive(false);
    EXPECT_EQ(thumbnailSeen, "123") << "the hook still sees the thumbnail id";
    EXPECT_FALSE(kit::KitState::neonMode);
    EXPECT_FALSE(kit::KitState::advancedEraser);
    EXPECT_TRUE(kit::KitState::thumbnailId.empty());
    EXPECT_EQ(kit::KitState::selectedPage, page) << "the page stays selected";
}

TEST_F(CanvasControllerTest, TouchesAreReportedAndTheInputBlockStopsThem) {
    canvas->SetActivePage(page);
    Use(brushes.bucket, engine::Color(0, 1, 0, 1));
    std::vector<std::string> events;
    canvas->onTouchBegan.AddListener([&] { events.push_back("began"); });
    canvas->onTouchMove.AddListener([&] { events.push_back("move"); });
    canvas->onTouchEnd.AddListener([&] { events.push_back("end"); });
    engine::PointerEventData data;
    data.position = canvas->GetSceneObject().GetComponent<engine::RectTransform>()->GetWorldRect().Center();
    kit::KitState::inputBlocked = true;
    canvas->OnPointerDown(data);
    canvas->OnPointerUp(data);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Is(Paint(), 3, 3, 255, 255, 255, 0));
    kit::KitState::inputBlocked = false;
    canvas->OnPointerDown(data);
    data.position.x += 3;
    canvas->OnDrag(data);
    canvas->OnPointerUp(data);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "move", "end"}));
}

TEST_F(CanvasControllerTest, StampsPrintTheirPictureAndTheRegionStampKeepsToItsArea) {
    canvas->SetActivePage(page);
    auto star = std::make_shared<engine::Texture>(4, 4);
    star->Fill(engine::Color(1, 0.5f, 0, 1));
    brushes.stamp->stamp = star;
    brushes.regionStamp->stamp = star;
    Use(brushes.regionStamp, engine::Color::Black(), 3);  // 12 pixels across
    // Four pixels times size 3, centred on x 12, spans 6 to 18 and so lies across the line. The
    // region stamp must leave x 17 white, while the plain stamp must reach it.
    canvas->BeginStroke({12, 8});
    canvas->EndStroke();
    EXPECT_TRUE(Is(Paint(), 12, 8, 255, 128, 0));
    EXPECT_TRUE(Is(Paint(), 17, 8, 255, 255, 255, 0));
    Use(brushes.stamp, engine::Color::Black(), 3);
    canvas->BeginStroke({12, 8});
    canvas->EndStroke();
    EXPECT_TRUE(Is(Paint(), 17, 8, 255, 128, 0));
}

TEST_F(CanvasControllerTest, APatternStrokeShowsItsPatternWhereverItGoes) {
    canvas->SetActivePage(page);
    // Motifs on clear paper, as the patterns are drawn: a red stripe down the left of each tile.
    auto pattern = std::make_shared<engine::Texture>(64, 64);
    // The other 52 columns stay transparent, so the brush has to supply a ground there for the
    // stroke to show.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 12; ++x) pattern->SetPixel(x, y, engine::Color(1, 0, 0, 1));
    line->texture = pattern;
    Use(brushes.pattern, engine::Color::White(), 6);
    // The check below takes the lower of red and green. White has 255 in both, so a value under
    // 230 means paint, and pure red passes by its green of 0.
    Drag({3, 8}, {12, 8});
    // Every pixel along the line shows something other than the white page...
    for (int x = 2; x < 13; ++x) EXPECT_LT(std::min({Paint().PixelAt(x, 8)[0], Paint().PixelAt(x, 8)[1]}), 230) << x;
    // ...the motif itself at full strength where the line crosses it...
    bool motif = false;
    for (int x = 2; x < 13; ++x) motif = motif || Is(Paint(), x, 8, 255, 0, 0, 8);
    EXPECT_TRUE(motif);
    // ...and nothing on the other side of the line.
    for (int x = 17; x < 32; ++x) EXPECT_TRUE(Is(Paint(), x, 8, 255, 255, 255, 0)) << x;
}

TEST_F(CanvasControllerTest, ADoubleTapWithTheMagnifierMovesBackToTheWholePage) {
    canvas->SetActivePage(page);
    Use(brushes.magnifier, engine::Color::Black());
    auto tap = [this](engine::Vector2 point) {
        canvas->BeginStroke(point);
        canvas->EndStroke();
    };
    tap({8, 8});
    EXPECT_EQ(canvas->Camera().zoom, 2) << "one tap zooms in";
    engine.RunFrames(60);
    tap({8, 8});
    EXPECT_EQ(canvas->Camera().zoom, 4) << "so does the next, a second later";
    // Six frames are short enough for the next tap to pair with the last one as a double tap,
    // which sends the zoom back to 1 instead of further in. The 60 frames before were too long for
    // that.
    engine.RunFrames(6);
    tap({8, 8});
    engine.RunFrames(4);
    EXPECT_GT(canvas->Camera().zoom, 1) << "on its way";
    EXPECT_LT(canvas->Camera().zoom, 4);
    engine.RunFrames(40);
    // Compared without a tolerance, so the animation has to end on the exact value. On the 32 by
    // 16 page the centre is then 16, 8.
    EXPECT_EQ(canvas->Camera().zoom, 1);
    EXPECT_EQ(canvas->Camera().centre, canvas->Camera().PageSize() / 2);
}

TEST(PatternTileTest, TheTileIsOpaqueRepeatsAtThePeriodAndKeepsItsMotifsApartFromItsGround) {
    auto pattern = std::make_shared<engine::Texture>(128, 128);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pattern->SetPixel(x, y, engine::Color(0, 0, 1, 1));
    struct Case {
        // The periods lie below and above the pattern's own 128, so it is both shrunk and
        // enlarged. A pattern cropped to 32 would be blue all over and fail the ground check at
        // 30, 30.
        int period;
    } cases[] = {{32}, {64}, {200}};
    for (const Case& c : cases) {
        auto tile = kit::PatternTile(*pattern, c.period);
        ASSERT_TRUE(tile) << c.period;
        EXPECT_EQ(tile->GetWidth(), c.period);
        for (int i = 0; i + 3 < static_cast<int>(tile->Pixels().size()); i += 4) ASSERT_EQ(tile->Pixels()[i + 3], 255);
        // The motif in its corner, the ground a pale blue elsewhere.
        EXPECT_TRUE(Is(*tile, 1, 1, 0, 0, 255, 4)) << c.period;
        const std::uint8_t* ground = tile->PixelAt(c.period - 2, c.period - 2);
        // Pale blue in numbers: blue leads red by more than 30 while red stays above 150, far from
        // the motif's red of 0.
        EXPECT_GT(ground[2], ground[0] + 30) << c.period;
        EXPECT_GT(ground[0], 150) << c.period;
    }
}

}  // namespace
