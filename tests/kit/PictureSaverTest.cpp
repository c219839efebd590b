/*
 * Saves generated pictures through the background saver and reads the JPEG files back to compare
 * sizes and colours. Each snapshot is a flat colour with a one-pixel black line down the middle,
 * so a single pixel shows whether paint or outline was written. WaitIdle has to come before the
 * files or counters are looked at, because the writing happens on another thread.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "kit/PictureSaver.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

namespace fs = std::filesystem;

class PictureSaverTest : public ::testing::Test {
protected:
    // Runs after each test, so the next one in the same process starts without the folder although
    // its name is the same.
    ~PictureSaverTest() override { fs::remove_all(folder); }
    kit::PictureSnapshot Snapshot(engine::Color colour) {
        kit::PictureSnapshot s;
        s.paint = std::make_shared<engine::Texture>(880, 660);
        s.paint->Fill(colour);
        auto outline = std::make_shared<engine::Texture>(880, 660);
        for (int y = 0; y < 660; ++y) outline->SetPixel(440, y, engine::Color::Black());
        s.outline = outline;
        return s;
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("wobblo-kit-saver-" + std::to_string(getpid()));
};

TEST_F(PictureSaverTest, WritesThePictureAndItsIconAsJpegOnTheWorker) {
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    std::vector<bool> results;
    {
        // The saver is gone before the frame runs, so the result must still arrive without it;
        // results lives outside the block because the callback refers to it.
        kit::PictureSaver saver;
        saver.Save(Snapshot(engine::Color(1, 0, 0, 1)),
                   {{folder / "Image" / "page.jpg", 100}, {folder / "Image" / "icon.jpg", 50, 440, 330}},
                   [&](bool ok) { results.push_back(ok); });
        saver.WaitIdle();
        EXPECT_EQ(saver.Written(), 1);
    }
    engine.RunFrame();
    EXPECT_EQ(results, std::vector<bool>{true}) << "the result comes back on the main thread";
    auto full = engine::ImageCodec::LoadFile(folder / "Image" / "page.jpg");
    auto icon = engine::ImageCodec::LoadFile(folder / "Image" / "icon.jpg");
    ASSERT_TRUE(full && icon);
    EXPECT_EQ(full->GetWidth(), 880);
    EXPECT_EQ(icon->GetWidth(), 440);
    EXPECT_EQ(icon->GetHeight(), 330);
    // JPEG is lossy, so colours are compared with some slack, most of it on the thin line, which
    // blurs into the red around it.
    EXPECT_TRUE(kitfixtures::Is(*full, 100, 100, 255, 0, 0, 3));
    EXPECT_TRUE(kitfixtures::Is(*full, 440, 300, 0, 0, 0, 40)) << "with the outline";
    EXPECT_TRUE(kitfixtures::Is(*icon, 50, 50, 255, 0, 0, 8));
    for (const auto& entry : fs::directory_iterator(folder / "Image"))
        EXPECT_EQ(entry.path().extension(), ".jpg") << "no temporary file is left";
}

TEST_F(PictureSaverTest, AWaitingSaveIsSupersededByTheNextAndTheLastOneWins) {
    kit::PictureSaver saver;
    const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (engine::Color c : colours) saver.Save(Snapshot(c), {{folder / "page.jpg", 100}});
    saver.WaitIdle();
    // How many saves are overtaken depends on the worker's timing, so the sum is checked and not
    // each number.
    EXPECT_EQ(saver.Written() + saver.Superseded(), 5);
    EXPECT_GE(saver.Written(), 1);
    auto last = engine::ImageCodec::LoadFile(folder / "page.jpg");
    ASSERT_TRUE(last);
    EXPECT_TRUE(kitfixtures::Is(*last, 10, 10, 0, 255, 255, 3));
}

}  // namespace
