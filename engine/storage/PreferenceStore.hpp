#pragma once

#include "engine/storage/AtomicFile.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>

namespace engine {

// A key-value store of strings, ints and floats kept in one JSON object file. Values live in
// memory once loaded; Save() writes them atomically, and only when something changed since the
// last load or save and the text differs from what the file is known to hold. Nothing is written on destruction: what was not saved is lost, as in a crash.
//
// Each value keeps its kind: GetInt of a key holding a string gives the default.
// A missing file is an empty store; an unreadable or corrupt one is logged and read as empty.
// The methods may be called from any thread.
class PreferenceStore {
public:
    // The file is read on first use, not here.
    explicit PreferenceStore(std::filesystem::path file);

    // The program's store, "preferences.json" in DataFolder::ConfigPath(), created on first use.
    static PreferenceStore& Default();
    // Forgets the default store without saving it, so the next Default() reads the file again
    // (a restart, for tests). References obtained earlier must not be used afterwards.
    static void ResetDefault();

    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // An integer value reads as a float too.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetFloat(const std::string& key, float value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // True when the file holds the store afterwards (including when there was nothing to write).
    bool Save();

    const std::filesystem::path& FilePath() const { return _file; }

private:
    void LoadIfNeeded() const;
    void Set(const std::string& key, nlohmann::json value);

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    mutable bool _loaded = false;
    mutable nlohmann::json _values = nlohmann::json::object();
    bool _dirty = false;
    // The text last read from or written to the file and the file's stamp then, so that a save
    // which would write the same bytes again costs no write and no flush.
    mutable std::string _onDisk;
    mutable std::optional<FileStamp> _onDiskStamp;
};

}  // namespace engine
