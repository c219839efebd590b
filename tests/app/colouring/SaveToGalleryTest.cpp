/*
 * Follows the gallery button from the tap to the copy in the album. A tap checks the permission
 * first: when it is granted a popup asks and painting is blocked until the answer, and when it is
 * denied a toast says so. Yes starts the flash and the copy, and the toast that follows depends on
 * whether the write worked. The album lies in a home folder of the test's own, set up by the
 * fixture through HOME. The last test checks on its own how the pictures folder and the album's
 * file names are found.
 */
#include <gtest/gtest.h>

#include "app/colouring/SaveToGallery.hpp"
#include "app/colouring/SavingFixture.hpp"
#include "app/services/NativeGallery.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

class SaveToGalleryTest : public testsupport::SavingTest {
protected:
    SaveToGallery* Button() { return Object("SaveToGalleryButton")->GetComponent<SaveToGallery>(); }
    // HOME points to this folder and XDG_CONFIG_HOME is unset during these tests, so the album
    // falls under the default Pictures folder.
    fs::path Album() const { return _root / "home" / "Pictures" / "Wobblo"; }
    fs::path GalleryCopy() const { return Album() / "Wobblosquare.jpg"; }
    std::string Toast() { return UIToastNotification::Instance()->GetToastText()->GetText(); }
    bool Asking() {
        UIPopupBox* box = UIPopupBox::Instance();
        // The popup is shared by the whole app, so its text is checked as well as its being open.
        // The space at the start belongs to the text.
        return box->IsPanelActive && box->Description->GetText() == " Save to Gallery ?";
    }
};

// Order matters here: the answer needs an open popup, the flash needs time to run out, and the
// toast comes in the frame after the save has finished.
TEST_F(SaveToGalleryTest, YesFlashesSavesIntoTheAlbumAndSaysSo) {
    Open(std::make_shared<testsupport::IconedSquare>());
    PaintRed();
    Button()->OnClickSave();
    Settle();
    ASSERT_TRUE(Asking());
    EXPECT_TRUE(kit::KitState::inputBlocked);
    UIPopupBox::Instance()->OnYes();
    engine.RunForSeconds(0.5);
    EXPECT_FALSE(kit::KitState::inputBlocked);
    Camera()->WaitForSaves();
    engine.RunFrame();
    EXPECT_EQ(Toast(), "Your masterpiece is saved!");
    // The flash has to fade out completely, or it would stay over the page.
    EXPECT_EQ(Object("FlashPanel")->GetComponent<engine::CanvasGroup>()->alpha, 0);
    const auto copy = Decode(GalleryCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 320);
    EXPECT_TRUE(Reddish(*copy, 160, 120));
    // The icon file holds the whole picture until the next stroke.
    EXPECT_EQ(Decode(Image("tile-id.jpg"))->GetWidth(), 320);
}

TEST_F(SaveToGalleryTest, ACopyThatCannotBeWrittenIsToldAsNotSaved) {
    Open(std::make_shared<testsupport::IconedSquare>());
    PaintRed();
    // The album can be written, but a folder stands where this copy goes: the write fails the
    // way a full disk does, after the permission said yes.
    fs::create_directories(GalleryCopy() / "in the way");
    Button()->OnClickSave();
    Settle();
    ASSERT_TRUE(Asking());
    UIPopupBox::Instance()->OnYes();
    engine.RunForSeconds(0.5);
    Camera()->WaitForSaves();
    engine.RunFrame();
    EXPECT_EQ(Toast(), "Sorry, the picture could not be saved.");
    // The folder in the way must still be there: a failed copy does not clear its target.
    EXPECT_TRUE(fs::is_directory(GalleryCopy()));
}

TEST_F(SaveToGalleryTest, NoUnblocksPaintingAndSavesNothing) {
    Open(std::make_shared<testsupport::IconedSquare>());
    PaintRed();
    Button()->OnClickSave();
    Settle();
    ASSERT_TRUE(Asking());
    UIPopupBox::Instance()->OnNo();
    engine.RunForSeconds(0.5);
    // Waiting gives a copy started by mistake the time to reach the disk, so the missing file
    // really means that none was made.
    Camera()->WaitForSaves();
    EXPECT_FALSE(kit::KitState::inputBlocked);
    EXPECT_FALSE(fs::exists(GalleryCopy()));
}

TEST_F(SaveToGalleryTest, AnUndecidedPermissionIsOnlyAskedForAtTheFirstTap) {
    // This preference makes the permission undecided. The first tap then settles it as granted but
    // opens no popup and leaves painting free; the second tap asks the usual question.
    engine::PreferenceStore::Default().SetInt(NativeGallery::AskPermissionKey, 1);
    EXPECT_EQ(NativeGallery::CheckPermission("Wobblo"), NativeGallery::Permission::ShouldAsk);
    Open(std::make_shared<testsupport::IconedSquare>());
    Button()->OnClickSave();
    Settle();
    EXPECT_FALSE(UIPopupBox::Instance()->IsPanelActive);
    EXPECT_FALSE(kit::KitState::inputBlocked);
    EXPECT_EQ(NativeGallery::CheckPermission("Wobblo"), NativeGallery::Permission::Granted);
    Button()->OnClickSave();
    Settle();
    EXPECT_TRUE(Asking());
    UIPopupBox::Instance()->OnNo();
}

TEST_F(SaveToGalleryTest, AnAlbumThatCannotBeWrittenIsADeniedPermissionWithItsToast) {
    fs::create_directories(_root / "home");
    // A file where the pictures folder would be: nothing can go under it.
    ASSERT_TRUE(engine::AtomicFile::Write(_root / "home" / "Pictures", std::string_view("not a folder")));
    // The permission is judged by whether the album can be written, so the blocked folder is
    // enough to deny it, with no preference set.
    EXPECT_EQ(NativeGallery::CheckPermission("Wobblo"), NativeGallery::Permission::Denied);
    Open(std::make_shared<testsupport::IconedSquare>());
    Button()->OnClickSave();
    Settle();
    EXPECT_FALSE(UIPopupBox::Instance()->IsPanelActive);
    EXPECT_EQ(Toast(), "Please grant permission to save!");
}

TEST(NativeGalleryTable, ThePicturesFolderFollowsTheUserDirectoriesAndNamesStayPlain) {
    // The process id in the name keeps test runs at the same time apart.
    const fs::path root = fs::temp_directory_path() / ("wobblo-gallery-" + std::to_string(::getpid()));
    fs::create_directories(root / "config");
    // HOME belongs to the whole process, so its value is kept here and put back at the end. It may
    // be unset, and a string must not be built from a null pointer.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // There is no user-dirs.dirs yet, so the folder falls back to Pictures under HOME.
    EXPECT_EQ(NativeGallery::PicturesFolder(), root / "home" / "Pictures");
    ASSERT_TRUE(engine::AtomicFile::Write(root / "config" / "user-dirs.dirs",
                                          std::string_view("# made by a test\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n")));
    // The new file counts at once, so the folder is looked up on each call and not remembered. The
    // comment line in it is passed over and $HOME is replaced by the home folder.
    EXPECT_EQ(NativeGallery::PicturesFolder(), root / "home" / "Bilder");
    // A slash becomes an underscore, so neither name can lead out of its folder: "Wob/../blo"
    // turns into "Wob_.._blo". The file name also loses its leading dots, which makes "../x.jpg"
    // into "_x.jpg".
    EXPECT_EQ(NativeGallery::AlbumFile("Wob/../blo", "../x.jpg"), root / "home" / "Bilder" / "Wob_.._blo" / "_x.jpg");
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root);
}

}  // namespace
}  // namespace wobblo
