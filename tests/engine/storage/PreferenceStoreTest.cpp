/*
 * Checks that PreferenceStore keeps typed values in a file across instances, touches that file
 * only when needed and survives unreadable content. Destroying one store and constructing another
 * on the same path stands for a restart. The fixture also redirects DataFolder, so the shared
 * default store works in the temporary folder too.
 */
#include "engine/storage/PreferenceStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"

#include <gtest/gtest.h>

#include "support/FileVersion.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wobblo-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "preferences.json";
        DataFolder::Override(_folder);
        // The reset follows the override so that a default store cached by an earlier test is
        // dropped and the next one resolves its path in this folder.
        PreferenceStore::ResetDefault();
    }
    void TearDown() override {
        // The cached store goes first, while its folder still exists and is still the configured
        // one.
        PreferenceStore::ResetDefault();
        DataFolder::Override({});
        fs::remove_all(_folder);
    }

    fs::path _folder;
    fs::path _file;
};

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestartWithTheirKinds) {
    {
        // The inner scope ends this store's life, so the values checked below can only come from
        // the file.
        PreferenceStore store(_file);
        store.SetString("name", "Zoë");
        store.SetInt("count", -42);
        store.SetFloat("volume", 0.1f);
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(_file);
    EXPECT_EQ(store.GetString("name"), "Zoë");
    EXPECT_EQ(store.GetInt("count"), -42);
    // Exact equality on purpose: 0.1f has no exact decimal or binary form, so the saved text must
    // carry enough digits to give back the same float.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("other"));

    // A value of another kind reads as the default; an integer also reads as a float.
    EXPECT_EQ(store.GetInt("name", 7), 7);
    EXPECT_EQ(store.GetString("count", "none"), "none");
    // The conversion goes one way: the integer -42 reads as -42.0f, while the float stored under
    // "volume" does not read as an integer.
    EXPECT_EQ(store.GetFloat("count"), -42.0f);
    EXPECT_EQ(store.GetInt("volume", 7), 7);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TEST_F(PreferenceStoreTest, WhatWasNotSavedIsLostOnRestart) {
    {
        PreferenceStore store(_file);
        store.SetString("kept", "yes");
        ASSERT_TRUE(store.Save());
        // Neither the new key nor the deletion below is followed by Save, and destroying the store
        // must not write them.
        store.SetString("lost", "yes");
        store.DeleteKey("kept");
    }
    PreferenceStore store(_file);
    EXPECT_EQ(store.GetString("kept"), "yes");
    EXPECT_FALSE(store.HasKey("lost"));
}

TEST_F(PreferenceStoreTest, SaveWritesOnlyWhenSomethingChanged) {
    PreferenceStore store(_file);
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Save());
    // With the file gone, any later write shows up as its return; the store itself still holds
    // level 3.
    fs::remove(_file);

    EXPECT_TRUE(store.Save());
    // Setting an equal value and deleting an absent key both count as no change, so Save succeeds
    // without writing.
    store.SetInt("level", 3);
    store.DeleteKey("never-set");
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(_file));

    // The number is the same but the kind goes from integer to float, which counts as a change and
    // brings the file back.
    store.SetFloat("level", 3.0f);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(_file));
}

TEST_F(PreferenceStoreTest, ASaveOfTheTextOnDiskLeavesTheFileUntouchedUnlessItWasChangedMeanwhile) {
    {
        PreferenceStore store(_file);
        store.SetString("language", "fr");
        ASSERT_TRUE(store.Save());
    }
    // Both what this store read and what it wrote count as known.
    PreferenceStore store(_file);
    // In round 0 the known text is what the constructor read; in round 1 it is what this store
    // last wrote, because each round ends by removing "round" and saving again.
    for (int round = 0; round < 2; ++round) {
        const auto before = testsupport::FileVersion(_file);
        // Adding and removing a key changes the store along the way but ends at the same text, so
        // Save must compare the text and leave the file's version alone.
        store.SetString("pending", "x");
        store.DeleteKey("pending");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(testsupport::FileVersion(_file), before) << round;
        store.SetInt("round", round);
        ASSERT_TRUE(store.Save());
        EXPECT_NE(testsupport::FileVersion(_file), before) << round;
        store.DeleteKey("round");
        ASSERT_TRUE(store.Save());
    }

    // Another writer's text is replaced by the store's, as before.
    WriteFile(_file, "{\"language\": \"de\"}");
    // The store's text again equals the last one it knew, but the disk now holds "de". Save has to
    // notice the difference and write "fr" back.
    store.SetString("pending", "x");
    store.DeleteKey("pending");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(_file).GetString("language"), "fr");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllAreSaved) {
    {
        PreferenceStore store(_file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(_file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // Only "b" is left at this point; the store opened next proves that clearing it reached
        // the file.
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(_file);
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsLoggedAndReadAsEmpty) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // A truncated object, bytes that are not valid text, and valid JSON whose top level is an
    // array, a string or null: anything but a complete object counts as corrupt.
    for (const std::string content : {"{\"a\": 1", "[1, 2]", "\"text\"", "\xFF\xFE\x00", "null"}) {
        WriteFile(_file, content);
        // Cleared each round, so the count of one belongs to this load alone.
        warnings.clear();
        PreferenceStore store(_file);
        EXPECT_FALSE(store.HasKey("a")) << content;
        EXPECT_EQ(warnings.size(), 1u) << content;

        // A corrupt file must not block the store: new values are saved over it and read back.
        store.SetInt("a", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(_file).GetInt("a"), 5);
    }
    // The sink refers to the local warnings vector, so it has to be gone before that vector is.
    Log::RemoveSink(sink);
}

TEST_F(PreferenceStoreTest, DefaultStoreLivesInTheConfigFolderAndReloadsAfterReset) {
    PreferenceStore::Default().SetString("language", "de");
    ASSERT_TRUE(PreferenceStore::Default().Save());
    EXPECT_EQ(PreferenceStore::Default().FilePath(), DataFolder::ConfigPath() / "preferences.json");

    // Another writer changes the file: the cached store does not see it until a reset.
    PreferenceStore other(PreferenceStore::Default().FilePath());
    // This store loaded "de" from disk and overwrites it with "fr", while the default store keeps
    // its values in memory.
    other.SetString("language", "fr");
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(PreferenceStore::Default().GetString("language"), "de");
    PreferenceStore::ResetDefault();
    EXPECT_EQ(PreferenceStore::Default().GetString("language"), "fr");
}

}  // namespace
}  // namespace engine
