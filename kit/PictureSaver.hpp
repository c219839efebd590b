#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/graphics/Texture.hpp"
#include "kit/StrokeLogCodec.hpp"

namespace engine {
class Engine;
}

namespace kit {

// The canvas's picture at one moment, cheap to take on the main thread: a copy of the paint and the
// page's outline, which never changes. Compose() lays one over the other, on whatever thread needs it.
struct PictureSnapshot {
    std::shared_ptr<engine::Texture> paint;
    std::shared_ptr<const engine::Texture> outline;
    std::string uniqueId;
    std::string iconId;
    // The page's log up to this picture, when the page keeps one.
    std::shared_ptr<const StrokeLogSnapshot> log;

    // Paint with the outline drawn above it.
    std::shared_ptr<engine::Texture> Compose() const;
};

// One file to write from a snapshot: JPEG at `quality`, at the picture's size or scaled to
// `width` by `height`.
struct SaveTarget {
    std::filesystem::path path;
    int quality = 100;
    int width = 0;
    int height = 0;
    // Scaled to fit inside width by height on white paper, rather than stretched to it: a page of
    // another shape than its icon keeps its shape.
    bool keepShape = false;
    // Receives the picture that was encoded (on the worker), once the file is written.
    std::function<void(std::shared_ptr<engine::Texture>)> keep{};
    // Runs on the worker with the encoded bytes just before they replace the file (a file that
    // must agree with the picture is written first); false leaves the old picture in place.
    std::function<bool(std::span<const std::uint8_t>)> beforeReplace{};
};

// Why one file was not written: the system's reason, or an empty error when the picture could not
// be encoded at all.
struct SaveFailure {
    std::filesystem::path path;
    std::error_code error;
};

// What became of one save, handed back to the main thread so the screen can tell the child and
// keep what was not written.
struct SaveResult {
    enum class Outcome { Written, Failed, Superseded };
    Outcome outcome = Outcome::Written;
    // One entry per file that was not written, in the order of the targets.
    std::vector<SaveFailure> failures;

    bool IsWritten() const { return outcome == Outcome::Written; }
    bool IsFailed() const { return outcome == Outcome::Failed; }
    // The failure of the file at `path`; nullptr when that file was written.
    const SaveFailure* FailureAt(const std::filesystem::path& path) const;
};

// `picture` scaled to width by height; with `keepShape`, fitted inside and centred on white.
std::shared_ptr<engine::Texture> ScaleForTarget(const std::shared_ptr<engine::Texture>& picture, int width, int height,
                                                bool keepShape);

// Encodes and writes pictures on a worker thread, one job at a time. A job that is still waiting
// when the next one comes is superseded by it (only the newest picture matters); the one being
// written finishes first. Every file goes through an atomic write, so it is never half there.
class PictureSaver {
public:
    PictureSaver();
    // Writes what is still waiting, then stops the worker.
    ~PictureSaver();
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    // `done`, when given, runs on the main thread (through the engine) with what became of the job;
    // a superseded job reports so, without having tried.
    void Save(PictureSnapshot snapshot, std::vector<SaveTarget> targets, std::function<void(SaveResult)> done = {});
    // Blocks until nothing waits or runs.
    void WaitIdle();

    int Written() const;
    int Superseded() const;

    // The work of one job, for callers that want it on their own thread.
    static SaveResult WriteNow(const PictureSnapshot& snapshot, const std::vector<SaveTarget>& targets);

private:
    struct Job {
        PictureSnapshot snapshot;
        std::vector<SaveTarget> targets;
        std::function<void(SaveResult)> done;
        engine::Engine* engine = nullptr;
    };
    void Run();
    static void Report(Job& job, SaveResult result);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<Job> _waiting;
    bool _busy = false;
    bool _stop = false;
    int _written = 0;
    int _superseded = 0;
    std::thread _worker;
};

}  // namespace kit
