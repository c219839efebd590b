/*
 * Holds preferences as one JSON object in memory, backed by a file. The file is read at the first
 * access and written only by Save; setters and deletes just change the memory and mark it dirty.
 * The public reads and changes lock _mutex and then call LoadIfNeeded, so the loading happens
 * under that lock. The text and stamp of the file as last read or written let Save skip a write
 * that would change nothing.
 */
#include "engine/storage/PreferenceStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/AtomicFile.hpp"

#include <limits>
#include <memory>

namespace engine {
namespace {

// The mutex covers making, handing out and dropping the shared store; the store's content has its
// own.
struct DefaultHolder {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store;
};

DefaultHolder& Holder() {
    static DefaultHolder holder;
    return holder;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {}

PreferenceStore& PreferenceStore::Default() {
    DefaultHolder& holder = Holder();
    std::lock_guard lock(holder.mutex);
    if (!holder.store) holder.store = std::make_unique<PreferenceStore>(DataFolder::ConfigPath() / "preferences.json");
    return *holder.store;
}

// Destroys the store, so a reference got from Default() earlier must not be used afterwards. The
// next Default() makes a new one, which reads the file again.
void PreferenceStore::ResetDefault() {
    DefaultHolder& holder = Holder();
    std::lock_guard lock(holder.mutex);
    holder.store.reset();
}

// Takes no lock itself: the caller must hold _mutex.
void PreferenceStore::LoadIfNeeded() const {
    if (_loaded) return;
    // Set before the read, so a file that is unreadable or corrupt is tried and logged once and
    // not at each access.
    _loaded = true;
    std::error_code error;
    if (!std::filesystem::exists(_file, error)) return;
    // Taken before the read: a change made after it gives another stamp at the next save.
    std::optional<FileStamp> stamp = FileStamp::Of(_file);
    auto bytes = AtomicFile::Read(_file);
    if (!bytes) {
        Log::Warning("PreferenceStore: cannot read " + _file.string() + "; starting empty");
        return;
    }
    auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("PreferenceStore: " + _file.string() + " is corrupt; starting empty");
        return;
    }
    _values = std::move(parsed);
    // Reached only after a good read. After a failed one there is no stamp, so the next Save with
    // changes does write.
    _onDisk.assign(bytes->begin(), bytes->end());
    _onDiskStamp = stamp;
}

void PreferenceStore::Set(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    auto found = _values.find(key);
    // The types are compared as well because JSON numbers compare by value: 1 equals 1.0, yet
    // GetInt accepts only the first.
    if (found != _values.end() && *found == value && found->type() == value.type()) return;
    _values[key] = std::move(value);
    _dirty = true;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    auto found = _values.find(key);
    return found != _values.end() && found->is_string() ? found->get<std::string>() : defaultValue;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

// A number outside the range of int gives the default and is not cut down: 3000000000 is above
// 2147483647, so it reads as the default. So does 3.0, which is stored as a float.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    // Parsed whole numbers from zero up are unsigned, while SetInt stores signed ones, so both
    // branches are needed. This one must come first, as is_number_integer is true for unsigned
    // values too, and 18446744073709551615 read as signed would become -1 and pass the range
    // check.
    if (found->is_number_unsigned()) {
        auto value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                     : defaultValue;
    }
    if (found->is_number_integer()) {
        auto value = found->get<std::int64_t>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : defaultValue;
    }
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    auto found = _values.find(key);
    return found != _values.end() && found->is_number() ? found->get<float>() : defaultValue;
}

// Widening to double is exact, so GetFloat gets the same float back: 0.1f is kept as about
// 0.100000001490116.
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, static_cast<double>(value)); }

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    return _values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    LoadIfNeeded();
    if (_values.erase(key) > 0) _dirty = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    // Keeps a later access from loading the old file over the emptied values.
    _loaded = true;
    _values = nlohmann::json::object();
    // Written even when nothing was loaded, so that a corrupt file is replaced.
    _dirty = true;
}

bool PreferenceStore::Save() {
    std::lock_guard lock(_mutex);
    if (!_dirty) return true;
    // Keys are dumped in sorted order, so equal content gives equal text whatever the order of the
    // calls. Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    std::string text = _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A value set and deleted again (a save's pending checksum) leaves the file as it was.
    if (_onDiskStamp && text == _onDisk && FileStamp::Of(_file) == _onDiskStamp) {
        _dirty = false;
        return true;
    }
    // On failure _dirty stays set, so a later Save tries again.
    if (!AtomicFile::Write(_file, text)) {
        Log::Error("PreferenceStore: cannot save " + _file.string());
        return false;
    }
    _dirty = false;
    _onDisk = std::move(text);
    // Taken after the write, since the rename gave the file a new inode.
    _onDiskStamp = FileStamp::Of(_file);
    return true;
}

}  // namespace engine
