#include "app/core/Utilities.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "app/core/UnreadableDecoder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/WorkerThread.hpp"
#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Digest.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace wobblo {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::filesystem::path FilePath(const std::string& key, const std::optional<std::filesystem::path>& location,
                               const std::optional<std::string>& extension) {
    std::filesystem::path folder = location ? *location : Utilities::SavePath();
    return folder / (key + (extension ? *extension : std::string(Utilities::SaveExtensionName)));
}

std::string ChecksumOf(std::span<const std::uint8_t> fileBytes) {
    auto digest = engine::Digest::Md5(fileBytes);
    return Utilities::GenerateUniqueId(std::vector<std::uint8_t>(digest.begin(), digest.end()));
}

Utilities::SaveStepAction Ask(Utilities::SaveStep step) {
    return Utilities::SaveStepHook ? Utilities::SaveStepHook(step) : Utilities::SaveStepAction::Continue;
}

std::string_view StripByteOrderMarks(std::string_view text) {
    while (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    while (text.ends_with(ByteOrderMark)) text.remove_suffix(ByteOrderMark.size());
    return text;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// After an interrupted save the pending entry is either the checksum of the file on disk (the file
// was replaced) or stale (it was not); either way one committed entry remains.
void SettleInterruptedSave(engine::PreferenceStore& preferences, const std::string& checksumKey,
                           const std::string& pendingKey, const std::string& fileChecksum) {
    if (!fileChecksum.empty() && preferences.GetString(pendingKey) == fileChecksum) {
        preferences.SetString(checksumKey, fileChecksum);
    }
    preferences.DeleteKey(pendingKey);
}

// The checksum of what each file held when this run last loaded or saved it, with the file's stamp
// then: saving the same bytes over a file that is still that one would change nothing on disk.
class KnownFiles {
public:
    static KnownFiles& Instance() {
        static KnownFiles files;
        return files;
    }
    // A stamp taken before the file was read, or after it was written.
    void Remember(const std::filesystem::path& path, const std::string& checksum,
                  const std::optional<engine::FileStamp>& stamp) {
        std::lock_guard lock(_mutex);
        if (stamp) _files[path.string()] = {checksum, *stamp};
        else _files.erase(path.string());
    }
    void Forget(const std::filesystem::path& path) {
        std::lock_guard lock(_mutex);
        _files.erase(path.string());
    }
    bool Holds(const std::filesystem::path& path, const std::string& checksum) {
        std::optional<engine::FileStamp> stamp = engine::FileStamp::Of(path);
        std::lock_guard lock(_mutex);
        auto found = _files.find(path.string());
        return stamp && found != _files.end() && found->second.checksum == checksum && found->second.stamp == *stamp;
    }

private:
    struct Known {
        std::string checksum;
        engine::FileStamp stamp;
    };
    std::mutex _mutex;
    std::map<std::string, Known, std::less<>> _files;
};

}  // namespace

std::filesystem::path Utilities::SavePath() { return engine::DataFolder::PersistentDataPath() / "Save"; }

std::string Utilities::SaveJson(const std::string& data, const std::string& key,
                                const std::optional<std::filesystem::path>& location,
                                const std::optional<std::string>& extension) {
    using Action = SaveStepAction;
    try {
        std::filesystem::path path = FilePath(key, location, extension);
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            engine::Log::Error("SaveJson: cannot create " + path.parent_path().string() + ": " + error.message());
            return "";
        }

        std::string stored;
        std::vector<std::uint8_t> fileBytes;
        if (DataSaveType == ESaveTypes::Unreadable) {
            stored = engine::Base64::Encode(engine::Nrbf::Serialize(data));
            fileBytes = engine::Nrbf::Serialize(stored);
        } else {
            stored = data;
            fileBytes.assign(data.begin(), data.end());
        }
        std::string checksum = ChecksumOf(fileBytes);

        engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
        std::string checksumKey = key + std::string(ChecksumSuffix);
        std::string pendingKey = checksumKey + std::string(ChecksumPendingSuffix);
        // Unchanged data costs no write: the file and its committed checksum already hold it. A
        // commit that could not be saved earlier is still retried, as the full save would.
        if (!preferences.HasKey(pendingKey) && preferences.GetString(checksumKey) == checksum &&
            KnownFiles::Instance().Holds(path, checksum)) {
            preferences.Save();
            return stored;
        }
        // The pending entry is about to be reused, so an earlier interrupted save is settled first.
        if (preferences.HasKey(pendingKey)) {
            auto current = engine::AtomicFile::Read(path);
            SettleInterruptedSave(preferences, checksumKey, pendingKey, current ? ChecksumOf(*current) : "");
        }

        Action action = Ask(SaveStep::StorePendingChecksum);
        if (action != Action::Continue) return "";
        preferences.SetString(pendingKey, checksum);
        if (!preferences.Save()) {
            preferences.DeleteKey(pendingKey);
            engine::Log::Error("SaveJson: cannot record the checksum of " + key);
            return "";
        }

        action = Ask(SaveStep::ReplaceFile);
        if (action == Action::Abandon) return "";
        KnownFiles::Instance().Forget(path);
        if (action == Action::Fail || !engine::AtomicFile::Write(path, fileBytes)) {
            preferences.DeleteKey(pendingKey);
            preferences.Save();
            engine::Log::Error("SaveJson: cannot write " + path.string());
            return "";
        }

        KnownFiles::Instance().Remember(path, checksum, engine::FileStamp::Of(path));
        // The new text is on disk and loadable through the pending entry, so a failure to save
        // the committed entry still counts as stored; the next save of the store writes it.
        action = Ask(SaveStep::CommitChecksum);
        if (action == Action::Abandon) return "";
        preferences.SetString(checksumKey, checksum);
        preferences.DeleteKey(pendingKey);
        if (action == Action::Fail || !preferences.Save()) {
            engine::Log::Warning("SaveJson: the checksum of " + key + " is not saved yet");
        }
        return stored;
    } catch (const std::exception& exception) {
        engine::Log::Error("SaveJson: " + key + ": " + exception.what());
        return "";
    }
}

namespace {

// From this size on a stored file is read in pieces and digested beside its decoding rather than
// before it; smaller files are not worth a thread.
constexpr std::size_t StreamedBytes = 1 << 20;
// Small enough that the digest starts almost at once, large enough that handing a piece over
// costs nothing next to digesting it.
constexpr std::size_t PieceBytes = 64 << 10;

std::optional<std::string> Decode(std::span<const std::uint8_t> fileBytes) {
    if (Utilities::DataSaveType == Utilities::ESaveTypes::Unreadable) return Utilities::DecodeUnreadable(fileBytes);
    return std::string(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size());
}

// Trimmed in place: a catalogue is megabytes, and a copy of it would be one more at its peak.
void Finish(std::string& text, const std::function<void(std::string&)>& prepare) {
    const std::string_view body = StripByteOrderMarks(text);
    const std::size_t leading = static_cast<std::size_t>(body.data() - text.data());
    text.resize(leading + body.size());
    text.erase(0, leading);
    if (prepare) prepare(text);
}

// How far a file has been read, for the worker that digests it behind the reading.
class ReadProgress {
public:
    void Arrived(std::size_t bytes) {
        {
            std::lock_guard lock(_mutex);
            _available = bytes;
        }
        _changed.notify_one();
    }
    void End() {
        {
            std::lock_guard lock(_mutex);
            _ended = true;
        }
        _changed.notify_one();
    }
    // More than `done` bytes, or none once the reading has ended and they are all taken.
    std::optional<std::size_t> WaitBeyond(std::size_t done) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _available > done || _ended; });
        if (_available > done) return _available;
        return std::nullopt;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::size_t _available = 0;
    bool _ended = false;
};

// A file being read, with what its digest needs for as long as it runs.
struct Reading {
    explicit Reading(std::size_t size) : bytes(std::make_unique_for_overwrite<std::uint8_t[]>(size)) {}
    std::unique_ptr<std::uint8_t[]> bytes;
    ReadProgress progress;
};

// A stored file read and decoded, its digest perhaps still being computed.
struct StreamedFile {
    // None when the file does not decode.
    std::optional<std::string> text;
    std::future<std::string> checksum;
};

// The threads kept for reading stored files of megabytes: one reads and decodes ahead of a load,
// one digests behind a reading. Kept rather than started for each file, so that each costs no
// start and reuses the memory it had (a menu reads its catalogue at every visit).
engine::WorkerThread& DigestThread() {
    static engine::WorkerThread thread;
    return thread;
}
engine::WorkerThread& ReadingThread() {
    // Made after the digest's thread, so that at exit it ends first, and a reading it still runs
    // finds the digest's thread there.
    DigestThread();
    static engine::WorkerThread thread;
    return thread;
}

// A stored file of megabytes (a catalogue) in the Unreadable form, read in pieces: each piece is
// decoded here as it arrives while a worker digests the same pieces, so the digest, the longest
// step, starts with the first piece, and the text is decoded by the time the file is read. None
// when the file cannot be read. A file that grows while it is read is read again whole.
std::optional<StreamedFile> ReadStreamed(const std::filesystem::path& path, std::size_t size) {
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    };
    const File file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    auto reading = std::make_shared<Reading>(size);
    // The worker holds the reading until it has seen its end, which every way out of here gives.
    std::future<std::string> checksum = DigestThread().Run([reading] {
        engine::Md5Stream md5;
        std::size_t done = 0;
        while (std::optional<std::size_t> available = reading->progress.WaitBeyond(done)) {
            md5.Update(std::span(reading->bytes.get() + done, *available - done));
            done = *available;
        }
        const engine::Digest::Md5Bytes digest = md5.Final();
        return Utilities::GenerateUniqueId(std::vector<std::uint8_t>(digest.begin(), digest.end()));
    });
    struct Ending {
        ReadProgress& progress;
        ~Ending() { progress.End(); }
    } ending{reading->progress};

    UnreadableDecoder decoder(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::read(file.fd, reading->bytes.get() + got, std::min(PieceBytes, size - got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::nullopt;
        // A file that became shorter is what was read of it.
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
        reading->progress.Arrived(got);
        decoder.Feed(std::span(reading->bytes.get(), got));
    }
    std::uint8_t probe = 0;
    if (got == size && ::read(file.fd, &probe, 1) > 0) {
        std::optional<std::vector<std::uint8_t>> whole = engine::AtomicFile::Read(path);
        if (!whole) return std::nullopt;
        std::promise<std::string> known;
        known.set_value(ChecksumOf(*whole));
        return StreamedFile{Decode(*whole), known.get_future()};
    }
    return StreamedFile{decoder.Finish(std::span(reading->bytes.get(), got)), std::move(checksum)};
}

// A stored file read and decoded ahead of its load; it counts only while the file on disk has the
// same stamp (a replacement is always a new file renamed into place, and a change in place moves
// its times).
struct Prefetched {
    std::filesystem::path path;
    engine::FileStamp identity;
    std::future<std::optional<StreamedFile>> file;
};

std::mutex& PrefetchMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Prefetched>& PendingPrefetch() {
    static std::optional<Prefetched> pending;
    return pending;
}

// The file kept ahead for `path`, if it is still the file on disk. Any other is left in place.
std::optional<Prefetched> TakePrefetched(const std::filesystem::path& path) {
    std::optional<Prefetched> taken;
    {
        std::lock_guard lock(PrefetchMutex());
        std::optional<Prefetched>& pending = PendingPrefetch();
        if (!pending || pending->path != path) return std::nullopt;
        taken = std::move(pending);
        pending.reset();
    }
    if (engine::FileStamp::Of(path) != taken->identity) return std::nullopt;
    return taken;
}

}  // namespace

std::optional<std::string> Utilities::LoadJsonData(const std::string& key,
                                                   const std::optional<std::filesystem::path>& location,
                                                   const std::optional<std::string>& extension) {
    return LoadJsonData(key, location, extension, {});
}

std::optional<std::string> Utilities::LoadJsonData(const std::string& key,
                                                   const std::optional<std::filesystem::path>& location,
                                                   const std::optional<std::string>& extension,
                                                   const std::function<void(std::string&)>& prepare) {
    try {
        std::filesystem::path path = FilePath(key, location, extension);
        // None for a missing or irregular file. Taken before the read: a file replaced while it is
        // read is then not taken for the one read.
        const std::optional<engine::FileStamp> stamp = engine::FileStamp::Of(path);
        if (!stamp) return std::nullopt;

        // A file of megabytes (a catalogue) is digested on a worker while it is read and decoded
        // (here, or ahead on another worker) and prepared here; the text is used only once the
        // digest has matched, exactly as if it came first. Any other file is digested first and
        // decoded only when it matches.
        const bool streamed =
            DataSaveType == ESaveTypes::Unreadable && static_cast<std::size_t>(stamp->size) >= StreamedBytes;
        std::string checksum;
        std::optional<std::string> text;
        std::optional<std::vector<std::uint8_t>> fileBytes;
        if (streamed) {
            std::optional<Prefetched> ahead = TakePrefetched(path);
            std::optional<StreamedFile> file = ahead ? ahead->file.get() : std::nullopt;
            // A file the reading ahead could not read is read here, which says what went wrong.
            if (!file) file = ReadStreamed(path, static_cast<std::size_t>(stamp->size));
            if (!file) return std::nullopt;
            text = std::move(file->text);
            if (text) Finish(*text, prepare);
            // Only now, after the decoding and the preparation, does this wait for the digest.
            checksum = file->checksum.get();
        } else {
            fileBytes = engine::AtomicFile::Read(path);
            if (!fileBytes) return std::nullopt;
            checksum = ChecksumOf(*fileBytes);
        }

        engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
        std::string checksumKey = key + std::string(ChecksumSuffix);
        std::string pendingKey = checksumKey + std::string(ChecksumPendingSuffix);
        bool committed = preferences.HasKey(checksumKey) && preferences.GetString(checksumKey) == checksum;
        bool pending = preferences.HasKey(pendingKey) && preferences.GetString(pendingKey) == checksum;
        if (!committed && !pending) {
            engine::Log::Warning("LoadJsonData: the checksum of " + path.string() + " does not match");
            return std::nullopt;
        }

        if (!streamed) {
            text = Decode(*fileBytes);
            fileBytes.reset();
            if (text) Finish(*text, prepare);
        }
        if (!text) {
            engine::Log::Warning("LoadJsonData: " + path.string() + " does not decode");
            return std::nullopt;
        }

        if (preferences.HasKey(pendingKey)) {
            SettleInterruptedSave(preferences, checksumKey, pendingKey, checksum);
            preferences.Save();
        }
        KnownFiles::Instance().Remember(path, checksum, stamp);
        return text;
    } catch (const std::exception& exception) {
        engine::Log::Warning("LoadJsonData: " + key + ": " + exception.what());
        return std::nullopt;
    }
}

void Utilities::PrefetchJsonData(const std::string& key, const std::optional<std::filesystem::path>& location,
                                 const std::optional<std::string>& extension) {
    Prefetched ahead;
    ahead.path = FilePath(key, location, extension);
    const std::optional<engine::FileStamp> identity = engine::FileStamp::Of(ahead.path);
    if (DataSaveType != ESaveTypes::Unreadable || !identity || static_cast<std::size_t>(identity->size) < StreamedBytes)
        return;
    ahead.identity = *identity;
    ahead.file = ReadingThread().Run([path = ahead.path, size = static_cast<std::size_t>(identity->size)] {
        try {
            return ReadStreamed(path, size);
        } catch (const std::exception&) {
            // Left to the load, which reads the file itself and says what went wrong.
            return std::optional<StreamedFile>();
        }
    });
    std::optional<Prefetched> replaced;
    std::lock_guard lock(PrefetchMutex());
    replaced = std::exchange(PendingPrefetch(), std::move(ahead));
}

std::vector<std::uint8_t> Utilities::EncodeUnreadable(const std::string& text) {
    return engine::Nrbf::Serialize(engine::Base64::Encode(engine::Nrbf::Serialize(text)));
}

std::optional<std::string> Utilities::DecodeUnreadable(std::span<const std::uint8_t> fileBytes) {
    // Read in place: the outer text is a view into the file's bytes and the inner one is moved to
    // the front of its own buffer, so a document of megabytes is held twice at most, not four times.
    std::optional<std::string_view> outer = engine::Nrbf::TextIn(fileBytes);
    if (!outer) return std::nullopt;
    std::optional<std::string> inner = engine::Base64::DecodeText(*outer);
    if (!inner) return std::nullopt;
    std::optional<std::string_view> text =
        engine::Nrbf::TextIn(std::span(reinterpret_cast<const std::uint8_t*>(inner->data()), inner->size()));
    if (!text) return std::nullopt;
    const std::size_t offset = static_cast<std::size_t>(text->data() - inner->data());
    const std::size_t length = text->size();
    inner->resize(offset + length);
    inner->erase(0, offset);
    return inner;
}

std::optional<std::vector<std::uint8_t>> Utilities::ObjectToByteArray(const std::optional<engine::NrbfValue>& obj) {
    if (!obj) return std::nullopt;
    try {
        return engine::Nrbf::Serialize(*obj);
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<engine::NrbfValue> Utilities::ByteArrayToObject(std::span<const std::uint8_t> arrBytes) {
    return engine::Nrbf::Deserialize(arrBytes);
}

std::string Utilities::GenerateUniqueId(const engine::NrbfValue& data) {
    auto digest = engine::Digest::Sha256(engine::Nrbf::Serialize(data));
    std::uint64_t id = 0;
    for (int i = 0; i < 6; ++i) id = (id << 8) | digest[static_cast<std::size_t>(i)];
    return std::to_string(id);
}

std::string Utilities::GetMD5CheckSum(const engine::NrbfValue& input) {
    auto digest = engine::Digest::Md5(engine::Nrbf::Serialize(input));
    return engine::Digest::ToHex(digest);
}

int Utilities::ToInt(std::optional<std::string_view> stringVal) {
    if (!stringVal) return 0;
    std::string_view text = *stringVal;
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    // 64 bits hold the magnitude of the most negative int and one more digit of any overflow.
    constexpr std::int64_t Limit = -static_cast<std::int64_t>(std::numeric_limits<int>::min());
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit) return 0;
    }
    if (!negative && magnitude == Limit) return 0;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

float Utilities::RoundTo(float value, int digits) {
    static constexpr std::array<double, 16> Powers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double scaled = value;
    // Beyond this every double is already a whole number at the finest precision kept.
    if (std::abs(scaled) < 1e16) {
        double power = Powers[static_cast<std::size_t>(std::clamp(digits, 0, 15))];
        scaled = std::nearbyint(scaled * power) / power;
    }
    return static_cast<float>(scaled);
}

bool Utilities::IsTablet() { return IsTablet(engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi()); }

bool Utilities::IsTablet(int width, int height, float dpi) {
    const double w = static_cast<double>(width) / dpi;
    const double h = static_cast<double>(height) / dpi;
    // A density of 0 makes the diagonal infinite (or NaN for a 0 by 0 screen, which is no tablet).
    return std::sqrt(w * w + h * h) > 6.5;
}

}  // namespace wobblo
