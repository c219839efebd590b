/*
 * Paints on the colouring screen over a data folder of its own and checks what is left behind: the
 * page's picture, the icon for its tile and the current save kept in memory. The usual path is to
 * open a page, draw one red stroke, wait for the saves and then decode the files or look at the
 * canvas. Other tests put files in place before the page opens, to see how old, odd-sized or
 * broken pictures are taken up. The last ones check file names and the removal of half-written
 * files without opening a page.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/colouring/SavingFixture.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using SaveCameraTest = testsupport::SavingTest;
using testsupport::IconedSquare;

// The picture takes its name from the page and the icon from the page's iconId, so one stroke
// gives square.jpg and tile-id.jpg. The stroke runs from x 120 to 200 at y 120, so its middle is
// (160, 120). The icon is larger by 1.375, which moves that point to (220, 165).
TEST_F(SaveCameraTest, OneStrokeWritesThePictureAndTheIconNamedAfterThePage) {
    Open(std::make_shared<IconedSquare>());
    PaintRed();
    const auto picture = Decode(Image("square.jpg"));
    const auto icon = Decode(Image("tile-id.jpg"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(icon);
    EXPECT_EQ(picture->GetWidth(), 320);
    EXPECT_EQ(picture->GetHeight(), 240);
    EXPECT_EQ(icon->GetWidth(), SaveCamera::IconWidth);
    EXPECT_EQ(icon->GetHeight(), SaveCamera::IconHeight);
    EXPECT_TRUE(Reddish(*picture, 160, 120));
    // The 4:3 page fills its 4:3 icon: the stroke's middle lands at the icon's middle.
    EXPECT_TRUE(Reddish(*icon, 220, 165));
    // A corner far from the stroke must not be red, or an icon filled with red would pass too.
    EXPECT_FALSE(Reddish(*icon, 20, 20));
    ASSERT_TRUE(SaveCamera::CurrentSave());
    EXPECT_EQ(SaveCamera::CurrentSave()->GetWidth(), SaveCamera::IconWidth);
}

// The picture must still decode after clearing, so a clear writes the clean page over the old file
// and does not delete it. The red stroke is saved first, which means an unchanged file would fail
// the last check.
TEST_F(SaveCameraTest, ClearingSavesTheCleanPage) {
    Open(std::make_shared<IconedSquare>());
    PaintRed();
    canvas->Clear();
    engine.RunFrame();
    Camera()->WaitForSaves();
    const auto picture = Decode(Image("square.jpg"));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(Reddish(*picture, 160, 120));
}

TEST_F(SaveCameraTest, NeonAndSelfiePagesWriteNothing) {
    const std::pair<const char*, bool> cases[] = {{"WobbloColoring", true}, {"SelfieCamera", false}};
    // selfieMode is set on both rounds, false for neon and true for selfie, so the first case
    // leaves nothing behind for the second.
    for (auto [scene, neon] : cases) {
        SCOPED_TRACE(scene);
        Open(std::make_shared<IconedSquare>(), neon, false, scene);
        kit::KitState::selfieMode = !neon;
        PaintRed();
        EXPECT_FALSE(fs::exists(Image("square.jpg")));
        EXPECT_FALSE(fs::exists(Image("tile-id.jpg")));
        // The fixture empties the current save before the test, so a value here could only come
        // from one of these two pages.
        EXPECT_FALSE(SaveCamera::CurrentSave());
    }
}

// The second visit uses a new page object, so the stroke cannot come from the first one; it has to
// be found again through the page's name. The clean corner shows that the painting came back and
// not a plain red fill.
TEST_F(SaveCameraTest, ReopeningThePageShowsItsLastPicture) {
    Open(std::make_shared<IconedSquare>());
    PaintRed();
    Leave();
    Open(std::make_shared<IconedSquare>());
    EXPECT_TRUE(Reddish(*canvas->PaintTexture(), 160, 120));
    EXPECT_FALSE(Reddish(*canvas->PaintTexture(), 20, 20));
}

TEST_F(SaveCameraTest, ASavedPictureOfAnotherSizeIsScaledOntoThePage) {
    // With an empty name, Image gives the picture folder itself.
    fs::create_directories(Image(""));
    // The saved picture is 2:1 and the page 4:3, so both sides are stretched by different amounts.
    // The pixel checked at the end, (300, 220), lies outside 100 by 50: a picture merely copied
    // into the corner would not reach it.
    engine::Texture small(100, 50);
    small.Fill(engine::Color(1, 0, 0, 1));
    ASSERT_TRUE(engine::AtomicFile::Write(Image("square.jpg"), *engine::ImageCodec::EncodeJpeg(small, 100)));
    Open(std::make_shared<IconedSquare>());
    ASSERT_EQ(canvas->PaintTexture()->GetWidth(), 320);
    ASSERT_EQ(canvas->PaintTexture()->GetHeight(), 240);
    EXPECT_TRUE(Reddish(*canvas->PaintTexture(), 300, 220));
}

TEST_F(SaveCameraTest, ASavedFileThatDoesNotDecodeClearsTheCanvasAndIsReportedOnce) {
    fs::create_directories(Image(""));
    // FF D8 is how a JPEG begins, so the file passes for one by its first two bytes and fails only
    // when it is decoded.
    ASSERT_TRUE(engine::AtomicFile::Write(Image("square.jpg"), std::string_view("\xFF\xD8 not really a picture")));
    for (int visit = 0; visit < 2; ++visit) {
        Open(std::make_shared<IconedSquare>());
        // The fallback is the start picture, pixel for pixel, on both visits.
        EXPECT_EQ(canvas->PaintTexture()->Pixels(), canvas->StartTexture()->Pixels());
        Leave();
    }
    int reports = 0;
    // The log is counted over both visits, so a second report for the same file would make this 2.
    for (const std::string& l : logLines) reports += l.find("does not decode") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(SaveCameraTest, LeavingHandsTheIconToTheTileAndARestartFindsItOnDisk) {
    const std::string tileUrl = "http://127.0.0.1:1/zp/coloring/Thumbnails/fish.png";
    // One id ties everything together: it is the page's iconId, which names the icon file, and it
    // is derived from the tile's address, by which the icon is looked up later.
    const std::string tileId = FileManager::GetFileId(tileUrl);
    fs::create_directories(Image(""));
    engine::Texture plain(256, 192);
    plain.Fill(engine::Color(0, 0, 1, 1));
    // The plain blue thumbnail goes where FileManager keeps the file for this address, so the
    // cache load that follows finds it on disk.
    ASSERT_TRUE(engine::ImageCodec::SavePng(plain, FileManager::GetFilePath(tileUrl)));
    ASSERT_TRUE(FileManager::LoadImageFromCache(tileUrl));

    auto page = std::make_shared<IconedSquare>();
    page->iconId = tileId;
    Open(page);
    kit::KitState::thumbnailId = tileId;
    PaintRed();
    Leave();
    auto shown = FileManager::LoadImageFromCache2(tileUrl);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetWidth(), SaveCamera::IconWidth);
    EXPECT_TRUE(Reddish(*shown, 220, 165));
    // Comparing the pointers shows that the icon in memory is handed out again and not read a
    // second time.
    EXPECT_EQ(FileManager::LoadColoredIcon(tileUrl), shown);

    // A restart: nothing in memory but the cached tile picture; the coloured icon wins.
    for (auto& slot : FileManager::ImageCache2) slot = {};
    // The plain picture is still 256 wide here, so the coloured icon is held apart from it and
    // does not replace it.
    ASSERT_EQ(FileManager::LoadImageFromCache(tileUrl)->GetWidth(), 256);
    auto afterRestart = FileManager::LoadColoredIcon(tileUrl);
    ASSERT_TRUE(afterRestart);
    EXPECT_TRUE(Reddish(*afterRestart, 220, 165));
    // Reading the icon from disk also puts it back in ImageCache2, which was emptied above, so the
    // next lookup gets the same object.
    EXPECT_EQ(FileManager::LoadImageFromCache2(tileUrl), afterRestart);
}

TEST_F(SaveCameraTest, AFolderThatCannotBeWrittenFailsTheSaveAndPaintingGoesOn) {
    // A file where the image folder should be: nothing can be written under it.
    fs::create_directories(Utilities::SavePath());
    ASSERT_TRUE(engine::AtomicFile::Write(Utilities::SavePath() / "Image", std::string_view("in the way")));
    Open(std::make_shared<IconedSquare>());
    PaintRed();
    EXPECT_TRUE(Reddish(*canvas->PaintTexture(), 160, 120)) << "the stroke is on the page";
    EXPECT_FALSE(SaveCamera::CurrentSave());
    // The failed save must leave the file in the way as it was, byte for byte.
    EXPECT_EQ(*engine::AtomicFile::Read(Utilities::SavePath() / "Image"), std::vector<std::uint8_t>({'i', 'n', ' ', 't', 'h', 'e', ' ', 'w', 'a', 'y'}));
    int failures = 0;
    for (const std::string& l : logLines) failures += l.find("cannot save picture") != std::string::npos ? 1 : 0;
    // At least one, because the number of times a stroke tries to save is not what this test
    // fixes.
    EXPECT_GE(failures, 1);
}

TEST_F(SaveCameraTest, APictureNeverTakesTheNameOfItsPagesCachedOutline) {
    struct Case {
        const char* outline;
        bool sameFolderName;
    };
    for (const Case c : {Case{"http://127.0.0.1:1/Pages/cat_outline.png", false},
                         Case{"http://127.0.0.1:1/Pages/cat_outline.jpg", true}}) {
        SCOPED_TRACE(c.outline);
        WobbloColoringConfig page;
        page.outlinePath = c.outline;
        // Naming the page by its outline's own id brings the two names as close as they can get.
        // For the .png outline the picture may be called uniqueId.jpg; for the .jpg outline that
        // is the name to avoid, so another one is expected.
        page.SetName(FileManager::GetFileId(c.outline));
        const fs::path picture = SaveCamera::PicturePath(page);
        EXPECT_EQ(picture.parent_path(), Utilities::SavePath() / "Image");
        EXPECT_NE(picture, FileManager::GetFilePath(c.outline));
        EXPECT_EQ(picture.filename() == page.uniqueId + ".jpg", !c.sameFolderName);
    }
}

TEST_F(SaveCameraTest, LeftoversOfACutWriteGoAtTheNextStart) {
    fs::create_directories(Image(""));
    // The text is no picture and must survive all the same: the clean-up goes by the name of a
    // file, not by what is in it.
    ASSERT_TRUE(engine::AtomicFile::Write(Image("square.jpg"), std::string_view("kept")));
    for (const char* name : {".square.jpg.tmp-a1B2c3", ".tile.png.part"})
        ASSERT_TRUE(engine::AtomicFile::Write(Image(name), std::string_view("half")));
    FileManager::RemoveUnfinishedFiles();
    EXPECT_TRUE(fs::exists(Image("square.jpg")));
    EXPECT_FALSE(fs::exists(Image(".square.jpg.tmp-a1B2c3")));
    EXPECT_FALSE(fs::exists(Image(".tile.png.part")));
}

}  // namespace
}  // namespace wobblo
