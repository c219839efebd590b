/*
 * Drives the undo history as a painting tool would: a rectangle is announced, its pixels change,
 * and Commit closes the step. The tests then move through the steps and compare pixels, step
 * counts and bytes held. Changes are kept as 64 by 64 tiles, which is why the expected box and
 * sizes exceed the painted rectangles.
 */
#include <gtest/gtest.h>

#include "kit/History.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

using kitfixtures::Is;

// WillChange must come before the first SetPixel, as the history needs the old pixels to give them
// back. Commit is left to the caller.
void Paint(kit::History& history, engine::Texture& t, engine::RectInt r, engine::Color c) {
    history.WillChange(r);
    for (int y = r.y; y < r.yMax(); ++y)
        for (int x = r.x; x < r.xMax(); ++x) t.SetPixel(x, y, c);
}

TEST(HistoryTest, UndoAndRedoGiveBackTheExactPixels) {
    engine::Texture t(200, 130);
    t.Fill(engine::Color::White());
    kit::History history;
    history.Attach(&t);
    Paint(history, t, {10, 10, 100, 5}, engine::Color(1, 0, 0, 1));
    ASSERT_TRUE(history.Commit());
    Paint(history, t, {50, 0, 5, 130}, engine::Color(0, 0, 1, 1));
    ASSERT_TRUE(history.Commit());

    // Columns 50 to 54 lie in the first tile column, 0 to 63; the third tile row is cut off at the
    // texture's height of 130.
    EXPECT_EQ(history.Undo(), (engine::RectInt{0, 0, 64, 130}));
    EXPECT_TRUE(Is(t, 52, 12, 255, 0, 0, 0));
    EXPECT_TRUE(Is(t, 52, 100, 255, 255, 255, 0));
    history.Undo();
    EXPECT_TRUE(Is(t, 52, 12, 255, 255, 255, 0));
    EXPECT_FALSE(history.CanUndo());
    history.Redo();
    history.Redo();
    EXPECT_TRUE(Is(t, 52, 12, 0, 0, 255, 0));
    EXPECT_TRUE(Is(t, 20, 12, 255, 0, 0, 0));
    EXPECT_FALSE(history.CanRedo());
}

TEST(HistoryTest, KeepsOnlyTheTilesAStrokeChanged) {
    engine::Texture t(2048, 1536);
    kit::History history;
    history.Attach(&t);
    Paint(history, t, {100, 100, 10, 10}, engine::Color(1, 0, 0, 1));
    // Asked to keep a big area, but only one tile changed.
    history.WillChange({0, 0, 1024, 1024});
    ASSERT_TRUE(history.Commit());
    // Four bytes a pixel for the one tile with x and y from 64 to 127.
    EXPECT_EQ(history.MemoryBytes(), 64u * 64 * 4);
    history.WillChange({500, 500, 10, 10});
    EXPECT_FALSE(history.Commit()) << "a step that changed nothing is not kept";
    EXPECT_EQ(history.StepCount(), 1u);
}

TEST(HistoryTest, ANewStepDropsTheRedoStepsAndTheBoundDropsTheOldest) {
    engine::Texture t(64, 64);
    // Room for three steps of one tile each.
    kit::History history(3 * 64 * 64 * 4);
    history.Attach(&t);
    for (int i = 0; i < 5; ++i) {
        Paint(history, t, {0, 0, 1, 1}, engine::Color(i / 5.0f, 0, 0, 1));
        history.Commit();
    }
    EXPECT_EQ(history.StepCount(), 3u);
    EXPECT_LE(history.MemoryBytes(), 3u * 64 * 64 * 4);
    history.Undo();
    Paint(history, t, {1, 1, 1, 1}, engine::Color(0, 1, 0, 1));
    history.Commit();
    EXPECT_FALSE(history.CanRedo());
    int undos = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undos;
    }
    // Three steps, less the undone one, plus the new one.
    EXPECT_EQ(undos, 3);
}

TEST(HistoryTest, AbandoningAStepPutsThePixelsBack) {
    engine::Texture t(64, 64);
    t.Fill(engine::Color::White());
    kit::History history;
    history.Attach(&t);
    Paint(history, t, {3, 3, 4, 4}, engine::Color::Black());
    history.Abandon();
    EXPECT_TRUE(Is(t, 4, 4, 255, 255, 255, 0));
    // The abandoned step leaves nothing to commit.
    EXPECT_FALSE(history.Commit());
}

}  // namespace
