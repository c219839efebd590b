/*
 * Runs saves and loads of JSON text against a scratch data folder and checks what reaches the
 * disk. A save leaves two things behind, the file and a checksum in the preference store under the
 * record's name plus "MD5", and a load gives text only when the two fit together. The fixture
 * points the data folder at a fresh directory for each test, and Restart() drops what the process
 * remembers, so a later load has to work from the disk. SaveStepHook, a static shared by all
 * tests, lets a test stop a save before a chosen step to imitate a failure or a crash.
 */
#include "app/core/Utilities.hpp"

#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Digest.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/FileVersion.hpp"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using Step = Utilities::SaveStep;
using Action = Utilities::SaveStepAction;
using Bytes = std::vector<std::uint8_t>;

// Target of the typed LoadJsonData. It has to share a namespace with from_json, because the json
// library finds that function by argument-dependent lookup.
struct Record {
    std::string Name;
    int Level = 0;
};
// at() throws on a missing key and get_to() on a wrong type, so bad input surfaces as an exception
// that the typed load has to turn into no value. Keys not named here are ignored.
void from_json(const nlohmann::ordered_json& json, Record& record) {
    json.at("Name").get_to(record.Name);
    json.at("Level").get_to(record.Level);
}

class UtilitiesSaveJsonTest : public testing::Test {
protected:
    // The data folder is switched before the default store is dropped, so that the store opened
    // next belongs to the scratch folder and not to the one used before.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wobblo-save-XXXXXX").string();
        // mkdtemp replaces the six X in place, so the string must be writable and _root may only
        // be taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        engine::DataFolder::Override(_root);
        PreferenceStore::ResetDefault();
    }
    void TearDown() override {
        // The hook and the save form are statics and would leak into the next test. The store and
        // the folder override are released before the directory is deleted.
        Utilities::SaveStepHook = nullptr;
        Utilities::DataSaveType = Utilities::ESaveTypes::Unreadable;
        PreferenceStore::ResetDefault();
        engine::DataFolder::Override({});
        fs::remove_all(_root);
    }

    // What a new start of the program sees: only what reached the disk.
    static void Restart() {
        // The hook goes too, because a new process would not have the failure that was injected
        // into the old one.
        Utilities::SaveStepHook = nullptr;
        PreferenceStore::ResetDefault();
    }

    static PreferenceStore& Preferences() { return PreferenceStore::Default(); }

    // Installs a hook that answers with the action at one step and lets the others pass. The
    // lambda copies both arguments because it outlives this call; it stays in force until
    // Restart(), TearDown() or another InterruptAt().
    static void InterruptAt(Step interrupted, Action action) {
        Utilities::SaveStepHook = [=](Step step) { return step == interrupted ? action : Action::Continue; };
    }

    fs::path _root;
};

TEST_F(UtilitiesSaveJsonTest, StoresTheTextWrappedTwiceAndTheFileChecksum) {
    // The Base64 of the serialized text {"a":1}, and the identifier of the MD5 of the serialized
    // Base64 text, both computed outside the program.
    const std::string wrapped = "AAEAAAD/////AQAAAAAAAAAGAQAAAAd7ImEiOjF9Cw==";
    // The return value is the inner layer: the text serialized, then Base64. An empty string would
    // mean that the save failed.
    EXPECT_EQ(Utilities::SaveJson("{\"a\":1}", "Record"), wrapped);

    EXPECT_EQ(Utilities::SavePath(), _root / "Save");
    auto file = engine::AtomicFile::Read(_root / "Save" / "Record.wobblo");
    ASSERT_TRUE(file.has_value());
    // The file holds the returned Base64 text serialized once more, so a load has to undo
    // serialization, Base64 and serialization in that order.
    EXPECT_EQ(*file, engine::Nrbf::Serialize(wrapped));
    EXPECT_EQ(Preferences().GetString("RecordMD5"), "46188734930307");
    // The pending key exists only while a save is under way; after a complete save nothing may be
    // left of it.
    EXPECT_FALSE(Preferences().HasKey("RecordMD5.pending"));
}

TEST_F(UtilitiesSaveJsonTest, SavedTextLoadsBackAfterARestartInBothForms) {
    // The last one is large enough to be digested beside its decoding.
    const std::vector<std::string> texts{"{\"Name\":\"Zoë\",\"Level\":3}", "", std::string(5000, '['),
                                         "[\"" + std::string(2 << 20, 'z') + "\"]"};
    // The second round writes the readable form over files that the first round left in the
    // unreadable one, under the same names.
    for (auto form : {Utilities::ESaveTypes::Unreadable, Utilities::ESaveTypes::Readable}) {
        Utilities::DataSaveType = form;
        for (const std::string& text : texts) {
            Utilities::SaveJson(text, "Record");
            // The folder does not exist before the first round, so the save has to create it.
            Utilities::SaveJson(text, "Other", _root / "elsewhere", ".json");
            // Both records are saved before the restart and loaded after it, so each must find its
            // own checksum in the stored preferences.
            Restart();
            EXPECT_EQ(Utilities::LoadJsonData("Record"), text);
            EXPECT_EQ(Utilities::LoadJsonData("Other", _root / "elsewhere", ".json"), text);
        }
    }
    Utilities::DataSaveType = Utilities::ESaveTypes::Readable;
    Utilities::SaveJson("plain", "Readable");
    // In the readable form the bytes of the text are the whole file, with no layer around them.
    EXPECT_EQ(engine::AtomicFile::Read(_root / "Save" / "Readable.wobblo"), (Bytes{'p', 'l', 'a', 'i', 'n'}));
}

TEST_F(UtilitiesSaveJsonTest, SavingTheTextOnDiskAgainWritesNothingAndAChangedTextIsStoredAsBefore) {
    const fs::path file = _root / "Save" / "Record.wobblo";
    const fs::path preferences = Preferences().FilePath();
    ASSERT_FALSE(Utilities::SaveJson("{\"a\":1}", "Record").empty());
    // The versions of both files are compared as one pair, so a repeated save fails the test if it
    // rewrites either the record or the preferences.
    const auto written = std::pair(testsupport::FileVersion(file), testsupport::FileVersion(preferences));
    // Known from this run's save, then from a later run's load.
    EXPECT_FALSE(Utilities::SaveJson("{\"a\":1}", "Record").empty());
    EXPECT_EQ(std::pair(testsupport::FileVersion(file), testsupport::FileVersion(preferences)), written);
    // After the restart the process no longer knows what it saved. The load in between is what
    // lets the next save see that the text is already on disk.
    Restart();
    ASSERT_EQ(Utilities::LoadJsonData("Record"), "{\"a\":1}");
    EXPECT_FALSE(Utilities::SaveJson("{\"a\":1}", "Record").empty());
    EXPECT_EQ(std::pair(testsupport::FileVersion(file), testsupport::FileVersion(preferences)), written);

    // A changed text, and the same text over a file replaced meanwhile, go through the full save.
    const std::vector<std::pair<std::string, bool>> saves{{"{\"a\":2}", false}, {"{\"a\":2}", true}};
    for (const auto& [text, replaceFirst] : saves) {
        if (replaceFirst) {
            ASSERT_TRUE(engine::AtomicFile::Write(file, std::string_view("other")));
        }
        // Taken after the outside write, so that a changed version can only come from the save
        // below.
        const auto before = testsupport::FileVersion(file);
        EXPECT_FALSE(Utilities::SaveJson(text, "Record").empty());
        EXPECT_NE(testsupport::FileVersion(file), before) << text;
        EXPECT_FALSE(Preferences().HasKey("RecordMD5.pending"));
        Restart();
        EXPECT_EQ(Utilities::LoadJsonData("Record"), text);
    }
}

TEST_F(UtilitiesSaveJsonTest, MissingOrDifferentChecksumGivesNone) {
    // A small record, and a catalogue-sized text whose digest is made beside its decoding.
    for (const std::string& text : {std::string("{}"), "[\"" + std::string(2 << 20, 'z') + "\"]"}) {
        SCOPED_TRACE(text.size());
        Utilities::SaveJson(text, "Record");
        // Shows that the record loads while everything is intact; without this the refusals below
        // would prove nothing.
        ASSERT_EQ(Utilities::LoadJsonData("Record"), text);

        std::string checksum = Preferences().GetString("RecordMD5");
        Preferences().DeleteKey("RecordMD5");
        EXPECT_FALSE(Utilities::LoadJsonData("Record").has_value());
        // Present but wrong is a different case from absent, and both must give no value.
        Preferences().SetString("RecordMD5", "12345");
        EXPECT_FALSE(Utilities::LoadJsonData("Record").has_value());

        // The right checksum goes back first, so that the refusal below is caused by the file
        // alone.
        Preferences().SetString("RecordMD5", checksum);
        fs::path path = _root / "Save" / "Record.wobblo";
        Bytes changed = *engine::AtomicFile::Read(path);
        // Flips a single bit in the middle. The length stays the same, so only a check of the
        // content can notice it.
        changed[changed.size() / 2] ^= 0x01;
        ASSERT_TRUE(engine::AtomicFile::Write(path, changed));
        EXPECT_FALSE(Utilities::LoadJsonData("Record").has_value());
    }
}

// A file read ahead gives its load the same answer as a file read by the load, whatever happens to
// it between the two: replaced by another text, damaged, its checksum changed, or removed.
TEST_F(UtilitiesSaveJsonTest, AFileReadAheadLoadsAsTheFileOnDiskDoes) {
    // Both texts have the same length, 2097156 bytes, so a replaced file cannot be told from the
    // one read ahead by its size.
    const std::string first = "[\"" + std::string(2 << 20, 'a') + "\"]";
    const std::string second = "[\"" + std::string(2 << 20, 'b') + "\"]";
    const fs::path path = _root / "Save" / "Record.wobblo";
    // What happens between reading ahead and loading, and the answer the load must then give;
    // nullopt stands for no value.
    struct Case {
        const char* name;
        std::function<void()> between;
        std::optional<std::string> loaded;
    };
    // The lambdas hold references to the locals above and are called only inside this test, while
    // those still exist.
    const Case cases[] = {
        {"unchanged", [] {}, first},
        {"replaced", [&second] { Utilities::SaveJson(second, "Record"); }, second},
        {"damaged",
         [&path] {
             Bytes changed = *engine::AtomicFile::Read(path);
             changed[changed.size() / 2] ^= 0x01;
             // A failed ASSERT returns from the lambda only, so the case would still go on to its
             // loads.
             ASSERT_TRUE(engine::AtomicFile::Write(path, changed));
         },
         std::nullopt},
        {"checksum changed", [this] { Preferences().SetString("RecordMD5", "12345"); }, std::nullopt},
        {"removed", [&path] { fs::remove(path); }, std::nullopt},
    };
    for (const Case& c : cases) {
        // Puts the first text back on disk, since the case before may have replaced or damaged it.
        Utilities::SaveJson(first, "Record");
        Utilities::PrefetchJsonData("Record");
        c.between();
        // In the "replaced" case the text read ahead is the first one, yet the second must come
        // back: what was read ahead counts only while it still matches the disk.
        EXPECT_EQ(Utilities::LoadJsonData("Record"), c.loaded) << c.name;
        // Taken or dropped by that load: the next one reads the file itself.
        EXPECT_EQ(Utilities::LoadJsonData("Record"), c.loaded) << c.name;
    }
    // A file kept ahead is left for its own load when another file is loaded first.
    Utilities::SaveJson(first, "Record");
    Utilities::SaveJson(second, "Other");
    Utilities::PrefetchJsonData("Record");
    EXPECT_EQ(Utilities::LoadJsonData("Other"), second);
    EXPECT_EQ(Utilities::LoadJsonData("Record"), first);
}

TEST_F(UtilitiesSaveJsonTest, PreparationWorksOnTheTextReturnedAndOnlyThat) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& text : {std::string("{}"), "[\"" + std::string(2 << 20, 'z') + "\"]"}) {
        SCOPED_TRACE(text.size());
        // The marks sit at both ends, so the comparison with the bare text shows that they were
        // removed before the callback ran.
        Utilities::SaveJson(bom + text + bom, "Record");
        std::optional<std::string> seen;
        // Records what it is given and then changes it through the reference, which tells apart
        // the text passed in from the text returned.
        auto prepare = [&seen](std::string& loaded) {
            seen = loaded;
            loaded += " ";
        };
        // It sees the text without its byte order marks, and what it changes is what is returned.
        EXPECT_EQ(Utilities::LoadJsonData("Record", std::nullopt, std::nullopt, prepare), text + " ");
        EXPECT_EQ(seen, text);

        // With a wrong checksum the result stays empty, whatever the callback would do to the
        // text.
        Preferences().SetString("RecordMD5", "12345");
        EXPECT_FALSE(Utilities::LoadJsonData("Record", std::nullopt, std::nullopt, prepare).has_value());
    }
}

TEST_F(UtilitiesSaveJsonTest, MissingFolderOrFileGivesNoneAndCreatesNothing) {
    EXPECT_FALSE(Utilities::LoadJsonData("Record").has_value());
    // A load must not create its folder as a side effect, neither the default one nor one passed
    // in.
    EXPECT_FALSE(fs::exists(Utilities::SavePath()));
    EXPECT_FALSE(Utilities::LoadJsonData("Record", _root / "nowhere").has_value());
    EXPECT_FALSE(fs::exists(_root / "nowhere"));

    Utilities::SaveJson("{}", "Record");
    EXPECT_FALSE(Utilities::LoadJsonData("Other").has_value());
    // The ending is part of the file's identity: the record exists with the default ending, but
    // not with this one.
    EXPECT_FALSE(Utilities::LoadJsonData("Record", std::nullopt, ".json").has_value());
}

TEST_F(UtilitiesSaveJsonTest, FileThatDoesNotDecodeGivesNoneEvenWithItsChecksum) {
    // Each entry breaks one layer deeper than a plain unserialized file: the outer type, the
    // Base64, the inner type, and last the inner serialization, where the Base64 itself is valid.
    const std::vector<std::pair<const char*, Bytes>> files{
        {"not serialized", Bytes{'{', '}'}},
        {"outer byte array", engine::Nrbf::Serialize(Bytes{1, 2})},
        {"outer text not Base64", engine::Nrbf::Serialize(std::string("not base64!"))},
        {"inner byte array", engine::Nrbf::Serialize(engine::Base64::Encode(engine::Nrbf::Serialize(Bytes{1})))},
        {"inner not serialized", engine::Nrbf::Serialize(engine::Base64::Encode(std::string_view("{}")))},
    };
    // No save has run here, so the folder has to be made by hand before the files are written.
    fs::create_directories(Utilities::SavePath());
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(engine::AtomicFile::Write(Utilities::SavePath() / "Record.wobblo", bytes));
        // The stored checksum is computed from the very bytes in the file, so the checksum test
        // passes and the refusal can only come from decoding.
        auto digest = engine::Digest::Md5(bytes);
        Preferences().SetString("RecordMD5", Utilities::GenerateUniqueId(Bytes(digest.begin(), digest.end())));
        EXPECT_FALSE(Utilities::LoadJsonData("Record").has_value()) << name;
    }
}

TEST_F(UtilitiesSaveJsonTest, ByteOrderMarksAroundTheTextAreDropped) {
    const std::string bom = "\xEF\xBB\xBF";
    // Two marks in front and one behind are dropped, while the one inside the string value is
    // content and has to survive.
    Utilities::SaveJson(bom + bom + "{\"a\":\"" + bom + "\"}" + bom, "Record");
    EXPECT_EQ(Utilities::LoadJsonData("Record"), "{\"a\":\"" + bom + "\"}");
}

TEST_F(UtilitiesSaveJsonTest, LoadJsonDataOfARecordParsesOrGivesNone) {
    // The extra key must not stop the record from loading.
    Utilities::SaveJson("{\"Name\":\"Mia\",\"Level\":4,\"Extra\":true}", "Good");
    // Cut off in the middle, so parsing fails; the next one parses, but its Name is a number and
    // fails in the conversion. Both must end as no value and not as an exception.
    Utilities::SaveJson("{\"Name\":", "Broken");
    Utilities::SaveJson("{\"Name\":5,\"Level\":4}", "WrongType");

    auto good = Utilities::LoadJsonData<Record>("Good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->Name, "Mia");
    EXPECT_EQ(good->Level, 4);
    EXPECT_FALSE(Utilities::LoadJsonData<Record>("Broken").has_value());
    EXPECT_FALSE(Utilities::LoadJsonData<Record>("WrongType").has_value());
    EXPECT_FALSE(Utilities::LoadJsonData<Record>("Missing").has_value());
}

TEST_F(UtilitiesSaveJsonTest, SaveThatFailsKeepsTheOldChecksumAndText) {
    Utilities::SaveJson("old", "Record");
    std::string oldChecksum = Preferences().GetString("RecordMD5");
    fs::path notAFolder = _root / "file";
    // An ordinary file stands where a parent folder would be needed, so the folder "sub" below it
    // cannot be created.
    ASSERT_TRUE(engine::AtomicFile::Write(notAFolder, std::string_view("x")));
    // A directory that bears the target's own name cannot be replaced by a file.
    fs::create_directories(_root / "Save" / "Taken.wobblo");
    Preferences().SetString("TakenMD5", "123");

    // A folder that cannot be created, a target that cannot be replaced, and failures injected
    // at each step before the file is replaced.
    EXPECT_EQ(Utilities::SaveJson("new", "Record", notAFolder / "sub"), "");
    EXPECT_EQ(Utilities::SaveJson("new", "Taken"), "");
    EXPECT_EQ(Preferences().GetString("TakenMD5"), "123");
    // Both steps come before the file is replaced, so each failure must be reported as an empty
    // string and leave the old pair of text and checksum whole.
    for (Step step : {Step::StorePendingChecksum, Step::ReplaceFile}) {
        InterruptAt(step, Action::Fail);
        EXPECT_EQ(Utilities::SaveJson("new", "Record"), "");
        EXPECT_EQ(Preferences().GetString("RecordMD5"), oldChecksum);
        Restart();
        EXPECT_EQ(Utilities::LoadJsonData("Record"), "old");
    }
    EXPECT_FALSE(Preferences().HasKey("RecordMD5.pending"));
    EXPECT_FALSE(Preferences().HasKey("TakenMD5.pending"));

    // Once the file is replaced the new text counts as saved even if its checksum is not yet.
    InterruptAt(Step::CommitChecksum, Action::Fail);
    EXPECT_NE(Utilities::SaveJson("new", "Record"), "");
    Restart();
    // The committed checksum was not updated, so the load has to recognise the new file by the
    // checksum stored as pending.
    EXPECT_EQ(Utilities::LoadJsonData("Record"), "new");
}

TEST_F(UtilitiesSaveJsonTest, CrashBetweenAnyStepsLeavesTheOldOrTheNewText) {
    // The hook is asked before its step is carried out: stopping at ReplaceFile still leaves the
    // old file, while stopping at CommitChecksum comes after the replacement and leaves the new
    // one.
    const std::vector<std::pair<Step, std::string>> cases{
        {Step::StorePendingChecksum, "old"},
        {Step::ReplaceFile, "old"},
        {Step::CommitChecksum, "new"},
    };
    for (const auto& [step, expected] : cases) {
        // Each case begins with a complete save, so the outcome does not depend on the case before
        // it.
        ASSERT_NE(Utilities::SaveJson("old", "Record"), "");
        InterruptAt(step, Action::Abandon);
        Utilities::SaveJson("new", "Record");
        Restart();
        EXPECT_EQ(Utilities::LoadJsonData("Record"), expected) << static_cast<int>(step);
        // Loading settled the interrupted save; the next save and load work as usual.
        EXPECT_FALSE(Preferences().HasKey("RecordMD5.pending"));
        // A save after the recovery must not trip over anything the interrupted one left behind.
        ASSERT_NE(Utilities::SaveJson("after", "Record"), "");
        Restart();
        EXPECT_EQ(Utilities::LoadJsonData("Record"), "after");
    }
}

// Goes through all nine pairs of interrupted steps, with no load between the two saves that could
// settle the first one.
TEST_F(UtilitiesSaveJsonTest, SecondCrashBeforeAnyLoadStillLeavesTheLatestReplacedText) {
    const std::vector<Step> steps{Step::StorePendingChecksum, Step::ReplaceFile, Step::CommitChecksum};
    for (Step first : steps) {
        for (Step second : steps) {
            ASSERT_NE(Utilities::SaveJson("old", "Record"), "");
            InterruptAt(first, Action::Abandon);
            Utilities::SaveJson("new", "Record");
            Restart();
            InterruptAt(second, Action::Abandon);
            Utilities::SaveJson("newer", "Record");
            Restart();
            // The file holds the last text whose save got past ReplaceFile. Take CommitChecksum,
            // then ReplaceFile: the disk holds "new", known only by its pending checksum, when the
            // second save stores a pending checksum for "newer" and stops. The checksum that fits
            // "new" must survive that, or the load would find nothing that matches.
            std::string expected = second == Step::CommitChecksum  ? "newer"
                                   : first == Step::CommitChecksum ? "new"
                                                                   : "old";
            EXPECT_EQ(Utilities::LoadJsonData("Record"), expected)
                << static_cast<int>(first) << " then " << static_cast<int>(second);
        }
    }
}

}  // namespace
}  // namespace wobblo
