/*
 * Makes saves fail on purpose and follows what the child sees and hears, and what becomes of the
 * painting meanwhile. The fixture blocks and unblocks the place of square.jpg, while
 * PictureSaveStatus remembers across page visits whether saving is failing and which painting is
 * still unsaved. A run of failures starts with the first failed save and ends with the first good
 * one, and the notice and its voice come once per run. The table at the end checks the wording for
 * different system errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/colouring/PictureSaveStatus.hpp"
#include "app/colouring/SaveFailureNotice.hpp"
#include "app/colouring/SavingFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using testsupport::IconedSquare;

// Saving on a data folder where the page's picture cannot be written: a folder stands where the
// file goes, which stops the superuser too. Taking it away is the space coming back.
class SaveFailureTest : public testsupport::SavingTest {
protected:
    // The status is reached through static calls and outlives a test, so it is reset on both
    // sides: a failure left over would count as the same run and keep the next test's notice
    // silent.
    SaveFailureTest() { PictureSaveStatus::Reset(); }
    ~SaveFailureTest() override { PictureSaveStatus::Reset(); }

    void BlockThePicture() {
        // A picture already saved has to go first, since a folder cannot be created where a file
        // stands. The inner folder keeps the outer one from being empty, so a simple remove cannot
        // clear it either.
        fs::remove_all(Image("square.jpg"));
        fs::create_directories(Image("square.jpg") / "in the way");
    }
    void UnblockThePicture() { fs::remove_all(Image("square.jpg")); }
    // A stroke whose save has come back to the screen.
    void PaintAndHear(engine::Color color, engine::Vector2 from, engine::Vector2 to) {
        line->color = color;
        Stroke(from, to);
        Camera()->WaitForSaves();
        // The frame after the wait lets the screen act on the result of the save before the test
        // looks.
        engine.RunFrame();
    }
    int TimesTold() const {
        // The fixture's sound list holds one "play" entry with the notice's tag for each time the
        // voice was started.
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string("play ") + SaveFailureNotice::VoiceTag));
    }
    bool NoticeShows() {
        engine::SceneObject* card = Object("SaveFailureCard");
        // The card may exist while hidden or faded, so it counts as showing only when it is active
        // and more than half opaque.
        return card != nullptr && card->IsActiveInHierarchy() && card->GetComponent<engine::CanvasGroup>()->alpha > 0.5f;
    }
    std::string NoticeText() { return Object("SaveFailureText")->GetComponent<engine::Text>()->GetText(); }
};

// Two failures in a row are one run and are told once. A good save ends the run, so the failure
// after it is told again and the count goes from 1 to 2.
TEST_F(SaveFailureTest, TheChildIsToldOnceForEachRunOfFailedSaves) {
    BlockThePicture();
    Open(std::make_shared<IconedSquare>());
    EXPECT_FALSE(NoticeShows());
    PaintAndHear(engine::Color(1, 0, 0, 1), {120, 120}, {200, 120});
    // Half a second gives the card time to fade in past the halfway mark that NoticeShows asks
    // for.
    engine.RunForSeconds(0.5);
    EXPECT_TRUE(NoticeShows());
    EXPECT_EQ(NoticeText(), "Your picture could not be saved. Please call a grown-up to help!");
    EXPECT_EQ(TimesTold(), 1);

    PaintAndHear(engine::Color(0, 0, 1, 1), {120, 150}, {200, 150});
    engine.RunForSeconds(5);
    EXPECT_EQ(TimesTold(), 1) << "a child painting on is not told at every stroke";
    EXPECT_FALSE(NoticeShows()) << "the notice goes by itself";

    UnblockThePicture();
    PaintAndHear(engine::Color(0, 1, 0, 1), {120, 170}, {200, 170});
    EXPECT_FALSE(PictureSaveStatus::IsFailing());
    BlockThePicture();
    PaintAndHear(engine::Color(1, 0, 0, 1), {120, 100}, {200, 100});
    engine.RunForSeconds(0.5);
    EXPECT_EQ(TimesTold(), 2) << "a new run of failures is told again";
    EXPECT_TRUE(NoticeShows());
}

TEST_F(SaveFailureTest, APaintingThatCouldNotBeSavedOpensAgainAndGoesToDiskWhenLeavingWithRoom) {
    BlockThePicture();
    Open(std::make_shared<IconedSquare>());
    PaintAndHear(engine::Color(1, 0, 0, 1), {120, 120}, {200, 120});
    Leave();
    // The blocking folder still has this name, so asking whether the path exists would say yes;
    // the test has to ask for a regular file.
    EXPECT_FALSE(fs::is_regular_file(Image("square.jpg")));

    Open(std::make_shared<IconedSquare>());
    // Nothing was written to disk, so the stroke can only come from the painting kept in memory
    // when the save failed.
    EXPECT_TRUE(Reddish(*canvas->PaintTexture(), 160, 120)) << "the stroke is not lost";
    EXPECT_EQ(TimesTold(), 1) << "the same run of failures, told once";
    UnblockThePicture();
    // No stroke this time: leaving is when the painting is tried again.
    Leave();
    const auto picture = Decode(Image("square.jpg"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Reddish(*picture, 160, 120));
    EXPECT_FALSE(PictureSaveStatus::IsFailing());
    // Once the picture is on disk the kept painting is let go, so a later visit does not find it
    // as unsaved.
    EXPECT_FALSE(PictureSaveStatus::Unsaved("square"));
}

// The first stroke is at y 120 and fails, the second at y 150 succeeds. Both must be in the file,
// so a save writes the whole canvas and not just the newest stroke.
TEST_F(SaveFailureTest, TheNextStrokeAfterTheSpaceIsBackWritesTheWholeLatestPainting) {
    BlockThePicture();
    Open(std::make_shared<IconedSquare>());
    PaintAndHear(engine::Color(1, 0, 0, 1), {120, 120}, {200, 120});
    UnblockThePicture();
    PaintAndHear(engine::Color(1, 0, 0, 1), {120, 150}, {200, 150});
    const auto picture = Decode(Image("square.jpg"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Reddish(*picture, 160, 120)) << "the stroke made while failing";
    EXPECT_TRUE(Reddish(*picture, 160, 150));
    EXPECT_FALSE(PictureSaveStatus::Unsaved("square"));
}

// What a grown-up reads on the settings page for each reason the system gives.
TEST(PictureSaveStatusTable, TheReasonIsToldInWordsAGrownUpKnows) {
    struct Case {
        std::error_code error;
        const char* text;
    };
    // A used-up quota reads like a full disk, and a refused permission like a read-only folder.
    // Other errors keep the system's own words with a small first letter, as in "is a directory".
    // An empty code means the system reported nothing, so the text blames the making of the
    // picture.
    const Case cases[] = {
        {std::make_error_code(std::errc::no_space_on_device), "Saving failed: no space left on device"},
        {std::error_code(EDQUOT, std::generic_category()), "Saving failed: no space left on device"},
        {std::make_error_code(std::errc::read_only_file_system), "Saving failed: the folder is read-only"},
        {std::make_error_code(std::errc::permission_denied), "Saving failed: the folder is read-only"},
        {std::make_error_code(std::errc::is_a_directory), "Saving failed: is a directory"},
        {std::error_code{}, "Saving failed: the picture could not be made"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSaveStatus::Describe({"page", "/data/Save/Image/page.jpg", c.error}), c.text) << c.error.message();
}

}  // namespace
}  // namespace wobblo
