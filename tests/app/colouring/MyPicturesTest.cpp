/*
 * Tests how coloured pages are found again from the pictures on disk and how one is turned into a
 * replay. Page builds a catalogue item, Keep writes the picture that marks it as coloured, and
 * Find matches the two through the file id of the item's outline address. ReplayOf then takes an
 * entry that Find returned.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/colouring/MyPictures.hpp"
#include "app/content/FileManager.hpp"
#include "app/colouring/SavingFixture.hpp"
#include "app/core/Utilities.hpp"

namespace {

namespace fs = std::filesystem;

class MyPicturesTest : public testsupport::SavingTest {
protected:
    static wobblo::Item Page(const std::string& name) {
        wobblo::Item item;
        item.UID = name;
        item.Thumbnail = "https://example.org/" + name + "-tile.png";
        item.Data = nlohmann::ordered_json{{"Outline", "https://example.org/" + name + "-outline.png"},
                                           {"Region", "https://example.org/" + name + "-region.png"}};
        return item;
    }
    // A picture for the page, written `age` ago.
    void Keep(const wobblo::Item& item, std::chrono::seconds age) {
        // The name must be formed from the outline address and not from the UID or thumbnail, or
        // Find would not connect the picture with its item.
        const fs::path path = Image(wobblo::FileManager::GetFileId(item.Data->at("Outline").get<std::string>()) + ".jpg");
        engine::Texture picture(8, 8);
        picture.Fill(engine::Color::White());
        // A failed assertion leaves only this helper, which is why it returns void; the test
        // itself runs on.
        ASSERT_TRUE(engine::ImageCodec::SavePng(picture, path));
        // Setting the write time back gives each picture an age without waiting.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    }
};

TEST_F(MyPicturesTest, ListsEveryColoredPageOnceNewestFirst) {
    fs::create_directories(Image(""));
    const wobblo::Item cat = Page("cat"), fish = Page("fish"), rocket = Page("rocket");
    wobblo::Item neon = Page("neon");
    // With no outline address there is no file id under which a picture could be looked up.
    neon.Data = nlohmann::ordered_json{{"Region", "https://example.org/neon-region.png"}};
    Keep(cat, std::chrono::hours(30));
    Keep(fish, std::chrono::minutes(5));
    // The cat is listed in two categories; the rocket was never coloured; the neon page keeps nothing.
    const auto found = wobblo::MyPictures::Find({cat, rocket, fish, neon, cat});
    // Five items go in and two come out, and the size is asserted first because the lines below
    // index into the list.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].item.UID, "fish");
    EXPECT_EQ(found[1].item.UID, "cat");
    EXPECT_EQ(found[1].page->iconId, wobblo::FileManager::GetFileId(cat.Thumbnail));
}

TEST_F(MyPicturesTest, APictureWithoutALogReplaysAsItsPictureFadingIn) {
    fs::create_directories(Image(""));
    const wobblo::Item cat = Page("cat");
    Keep(cat, std::chrono::seconds(1));
    const auto found = wobblo::MyPictures::Find({cat});
    ASSERT_EQ(found.size(), 1u);
    const wobblo::ReplaySource source = wobblo::MyPictures::ReplayOf(found[0]);
    // Keep wrote only an image, so the replay has no strokes to draw and consists of one Base step
    // carrying the picture.
    ASSERT_EQ(source.steps.size(), 1u);
    EXPECT_EQ(source.steps[0]->kind, kit::StepKind::Base);
    EXPECT_TRUE(source.steps[0]->picture);
}

}  // namespace
