/*
 * Saves a page's log and finds, on loading, the part of it that belongs to a given picture. Commit
 * consults a per-path record of what this process last wrote: if the log has only grown since, it
 * appends the new entries, otherwise or on failure it writes the whole file. Load parses the file
 * and cuts the entries after the commit whose digest fits the picture.
 */
#include "kit/StrokeLogWriter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace kit {

namespace {

// `steps` counts entries of the snapshot, not of the file, as the commits added by each save are
// not in it; `fileBytes` does include them.
struct Written {
    std::uint64_t generation = 0;
    std::size_t steps = 0;
    std::uint64_t fileBytes = 0;
};

std::mutex& WrittenMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, Written>& WrittenFiles() {
    static std::map<std::string, Written> files;
    return files;
}

bool AppendSteps(std::vector<std::uint8_t>& out, const std::vector<StepPtr>& steps, std::size_t from) {
    for (std::size_t i = from; i < steps.size(); ++i)
        if (!StrokeLogCodec::Append(out, *steps[i])) return false;
    return true;
}

// Appends to the file as it was last left, flushed; false leaves the file as it was.
bool AppendToFile(const std::filesystem::path& path, std::uint64_t expectedBytes, std::span<const std::uint8_t> bytes) {
    // Opened without O_CREAT: a missing file fails here, and Commit then writes a whole one with
    // its header.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A size other than the recorded one means the file is not as it was left, so nothing is
    // appended.
    bool ok = ::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) == expectedBytes &&
              ::lseek(fd, static_cast<off_t>(expectedBytes), SEEK_SET) >= 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The bytes must have reached the disk before success is reported, because the caller replaces
    // the picture next.
    if (ok) ok = ::fdatasync(fd) == 0;
    // A half-written tail would be skipped by a reader, but taking it back keeps the file tidy.
    if (!ok && done > 0 && ::ftruncate(fd, static_cast<off_t>(expectedBytes)) != 0) done = 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Session, Texture and Base entries count too; only commits are left out.
std::size_t StrokeLogWriter::CountSteps(const std::vector<StepPtr>& steps) {
    std::size_t count = 0;
    for (const StepPtr& step : steps) count += step->kind != StepKind::Commit ? 1 : 0;
    return count;
}

bool StrokeLogWriter::Commit(const std::filesystem::path& logPath, const StrokeLogSnapshot& log,
                             std::span<const std::uint8_t> pictureBytes) {
    Step commit;
    commit.kind = StepKind::Commit;
    commit.atMs = log.steps.empty() ? 0 : log.steps.back()->atMs;
    commit.count = CountSteps(log.steps);
    commit.digest = PictureDigest(pictureBytes);

    // Held through the file writing as well, so saves run one at a time and `written` stays valid
    // throughout.
    std::lock_guard lock(WrittenMutex());
    Written& written = WrittenFiles()[logPath.string()];
    // With 40 entries written and 45 in the snapshot, the tail is entries 40 to 44 and the new
    // commit; with nothing new it is the commit alone.
    if (written.generation == log.generation && written.steps <= log.steps.size()) {
        std::vector<std::uint8_t> tail;
        if (AppendSteps(tail, log.steps, written.steps) && StrokeLogCodec::Append(tail, commit) &&
            AppendToFile(logPath, written.fileBytes, tail)) {
            written.steps = log.steps.size();
            written.fileBytes += tail.size();
            return true;
        }
    }
    std::vector<std::uint8_t> whole = StrokeLogCodec::Header();
    if (!AppendSteps(whole, log.steps, 0) || !StrokeLogCodec::Append(whole, commit) ||
        !engine::AtomicFile::Write(logPath, whole)) {
        engine::Log::Warning("cannot write the page's log " + logPath.string());
        written = {};
        return false;
    }
    written = {log.generation, log.steps.size(), whole.size()};
    return true;
}

StrokeLogWriter::Loaded StrokeLogWriter::Load(const std::filesystem::path& logPath,
                                              std::span<const std::uint8_t> pictureBytes) {
    Loaded loaded;
    const auto bytes = engine::AtomicFile::Read(logPath);
    if (!bytes) return loaded;
    StrokeLogCodec::Parsed parsed = StrokeLogCodec::Parse(*bytes);
    const std::uint64_t digest = PictureDigest(pictureBytes);
    std::size_t match = parsed.steps.size();
    for (std::size_t i = 0; i < parsed.steps.size(); ++i) {
        if (parsed.steps[i]->kind != StepKind::Commit) continue;
        ++loaded.commits;
        // No break, so the last match wins: if a page went from picture A to B and back to A, the
        // entries up to the second A are kept.
        if (parsed.steps[i]->digest == digest) match = i;
    }
    if (match == parsed.steps.size()) return loaded;
    parsed.steps.resize(match + 1);
    loaded.steps = std::move(parsed.steps);
    loaded.matched = true;
    return loaded;
}

void StrokeLogWriter::ForgetWritten() {
    std::lock_guard lock(WrittenMutex());
    WrittenFiles().clear();
}

}  // namespace kit
