/*
 * Checks AtomicFile on a real directory: a write replaces the target completely or leaves the
 * folder as it was, and a read tells an empty file from an absent one. Each test works in its own
 * temporary folder and lists it afterwards to catch leftover temporary files.
 */
#include "engine/storage/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting makes the comparisons repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wobblo-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path _folder;
};

TEST_F(AtomicFileTest, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    fs::path file = _folder / "record.wobblo";
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("a much longer first content")));
    // Shorter than the first content, so any tail of the old bytes would show.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("short")));
    EXPECT_EQ(AtomicFile::Read(file), BytesOf("short"));
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view()));
    // An empty file still gives a value, an empty vector, unlike the missing file below.
    EXPECT_EQ(AtomicFile::Read(file), std::vector<std::uint8_t>());
    EXPECT_EQ(Listing(_folder), std::vector<std::string>{"record.wobblo"});
}

TEST_F(AtomicFileTest, ReadsLargeBinaryContentBack) {
    std::vector<std::uint8_t> content(300000);
    // A period of 251 does not line up with power-of-two blocks: byte 256 holds 5, not 0, so a
    // swapped or repeated block would be noticed.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i % 251);
    ASSERT_TRUE(AtomicFile::Write(_folder / "big", content));
    EXPECT_EQ(AtomicFile::Read(_folder / "big"), content);
}

TEST_F(AtomicFileTest, FailedWriteChangesNothing) {
    // A folder in the target's place makes the final rename fail.
    fs::create_directory(_folder / "taken");
    EXPECT_FALSE(AtomicFile::Write(_folder / "taken", std::string_view("new")));
    EXPECT_TRUE(fs::is_directory(_folder / "taken"));
    EXPECT_EQ(Listing(_folder), std::vector<std::string>{"taken"});

    // Write does not create missing parent folders.
    EXPECT_FALSE(AtomicFile::Write(_folder / "missing" / "file", std::string_view("new")));
    EXPECT_FALSE(fs::exists(_folder / "missing"));
}

TEST_F(AtomicFileTest, ReadGivesNoneForMissingFilesAndFolders) {
    EXPECT_FALSE(AtomicFile::Read(_folder / "missing").has_value());
    EXPECT_FALSE(AtomicFile::Read(_folder).has_value());
}

}  // namespace
}  // namespace engine
