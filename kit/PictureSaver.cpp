/*
 * Turns a snapshot of paint and outline into JPEG files on a worker thread. Save puts a job into a
 * single waiting slot, displacing one still there; Run takes it out, passes it to WriteNow and
 * hands the result to Report, which posts it through the engine. The slot, the busy and stop flags
 * and the counters are shared between threads under _mutex, while encoding and writing happen
 * outside it.
 */
#include "kit/PictureSaver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "kit/Resample.hpp"

namespace kit {

std::shared_ptr<engine::Texture> PictureSnapshot::Compose() const {
    if (!paint) return nullptr;
    auto picture = std::make_shared<engine::Texture>(*paint);
    if (outline) {
        if (outline->GetWidth() == picture->GetWidth() && outline->GetHeight() == picture->GetHeight())
            CompositeOver(*picture, *outline);
        else
            CompositeOver(*picture, *Resample(*outline, picture->GetWidth(), picture->GetHeight()));
    }
    return picture;
}

std::shared_ptr<engine::Texture> ScaleForTarget(const std::shared_ptr<engine::Texture>& picture, int width, int height,
                                                bool keepShape) {
    // Zero or less in either dimension means the picture's own size. The same pointer comes back
    // then, not a copy, and WriteNow compares pointers to notice it.
    if (width <= 0 || height <= 0 || (width == picture->GetWidth() && height == picture->GetHeight())) return picture;
    if (!keepShape) return Resample(*picture, width, height);
    // The smaller ratio fits both sides: 2000 by 1000 into 256 by 256 scales by 0.128 to 256 by
    // 128, leaving 64 white rows above and below. The clamp keeps at least one pixel when a very
    // thin picture rounds to zero.
    const double scale = std::min(static_cast<double>(width) / picture->GetWidth(),
                                  static_cast<double>(height) / picture->GetHeight());
    const int w = std::clamp(static_cast<int>(std::lround(picture->GetWidth() * scale)), 1, width);
    const int h = std::clamp(static_cast<int>(std::lround(picture->GetHeight() * scale)), 1, height);
    const std::shared_ptr<engine::Texture> inner = Resample(*picture, w, h);
    auto framed = std::make_shared<engine::Texture>(width, height, picture->GetName());
    framed->Fill(engine::Color::White());
    const int left = (width - w) / 2;
    const int top = (height - h) / 2;
    for (int y = 0; y < h; ++y)
        std::copy_n(inner->PixelAt(0, y), static_cast<std::size_t>(w) * 4, framed->PixelAt(left, top + y));
    return framed;
}

// A superseded job lists no failures either, so nullptr means "written" only once the outcome
// rules that out.
const SaveFailure* SaveResult::FailureAt(const std::filesystem::path& path) const {
    for (const SaveFailure& failure : failures)
        if (failure.path == path) return &failure;
    return nullptr;
}

// The thread is the last member declared, so the mutex, conditions and flags it uses exist before
// it starts.
PictureSaver::PictureSaver() : _worker([this] { Run(); }) {}

PictureSaver::~PictureSaver() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
}

void PictureSaver::Save(PictureSnapshot snapshot, std::vector<SaveTarget> targets, std::function<void(SaveResult)> done) {
    Job job{std::move(snapshot), std::move(targets), std::move(done),
            engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr};
    // Lives outside the locked block, so the displaced job is reported and freed after the mutex
    // is released.
    std::optional<Job> dropped;
    {
        std::lock_guard lock(_mutex);
        if (_waiting) {
            dropped = std::move(_waiting);
            ++_superseded;
        }
        _waiting = std::move(job);
    }
    _wake.notify_all();
    if (dropped) Report(*dropped, SaveResult{SaveResult::Outcome::Superseded, {}});
}

void PictureSaver::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_waiting && !_busy; });
}

int PictureSaver::Written() const {
    std::lock_guard lock(_mutex);
    return _written;
}

int PictureSaver::Superseded() const {
    std::lock_guard lock(_mutex);
    return _superseded;
}

SaveResult PictureSaver::WriteNow(const PictureSnapshot& snapshot, const std::vector<SaveTarget>& targets) {
    SaveResult result;
    const std::shared_ptr<engine::Texture> picture = snapshot.Compose();
    if (!picture) {
        for (const SaveTarget& target : targets) result.failures.push_back({target.path, {}});
        result.outcome = SaveResult::Outcome::Failed;
        return result;
    }
    for (const SaveTarget& target : targets) {
        const std::shared_ptr<engine::Texture> source =
            ScaleForTarget(picture, target.width, target.height, target.keepShape);
        const auto bytes = engine::ImageCodec::EncodeJpeg(*source, target.quality);
        std::error_code error;
        if (target.path.has_parent_path()) std::filesystem::create_directories(target.path.parent_path(), error);
        // A refusal fails only this target; the ones after it are still tried.
        if (bytes && target.beforeReplace && !target.beforeReplace(*bytes)) {
            engine::Log::Warning("cannot save picture " + target.path.string() + ": what goes with it was not written");
            result.failures.push_back({target.path, std::make_error_code(std::errc::io_error)});
            continue;
        }
        // An empty error with no bytes: the picture did not encode.
        error = bytes ? engine::AtomicFile::TryWrite(target.path, *bytes) : std::error_code{};
        if (!bytes || error) {
            engine::Log::Warning("cannot save picture " + target.path.string() +
                                 (bytes ? ": " + error.message() : ": it does not encode"));
            result.failures.push_back({target.path, error});
        } else if (target.keep) {
            // At the picture's own size, source is the very picture later targets are made from,
            // so the receiver gets a copy of its own.
            target.keep(source == picture ? std::make_shared<engine::Texture>(*picture) : source);
        }
    }
    if (!result.failures.empty()) result.outcome = SaveResult::Outcome::Failed;
    return result;
}

void PictureSaver::Report(Job& job, SaveResult result) {
    if (!job.done) return;
    if (job.engine != nullptr)
        job.engine->Post([done = std::move(job.done), result = std::move(result)] { done(result); });
}

void PictureSaver::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || _waiting; });
            // With _stop set, a waiting job is still taken and written; the thread ends only when
            // the slot is empty.
            if (!_waiting) return;
            job = std::move(*_waiting);
            _waiting.reset();
            _busy = true;
        }
        SaveResult result = WriteNow(job.snapshot, job.targets);
        const bool ok = result.IsWritten();
        // Handed over before _busy clears, so once WaitIdle returns the result has already gone to
        // Report, though done may not have run yet.
        Report(job, std::move(result));
        {
            std::lock_guard lock(_mutex);
            _busy = false;
            // Counts jobs whose targets all succeeded, not files.
            if (ok) ++_written;
        }
        _idle.notify_all();
    }
}

}  // namespace kit
