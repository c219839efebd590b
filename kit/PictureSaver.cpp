#include "kit/PictureSaver.hpp"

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

PictureSaver::PictureSaver() : _worker([this] { Run(); }) {}

PictureSaver::~PictureSaver() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
}

void PictureSaver::Save(PictureSnapshot snapshot, std::vector<SaveTarget> targets, std::function<void(bool)> done) {
    Job job{std::move(snapshot), std::move(targets), std::move(done),
            engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr};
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
    if (dropped) Report(*dropped, false);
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

bool PictureSaver::WriteNow(const PictureSnapshot& snapshot, const std::vector<SaveTarget>& targets) {
    const std::shared_ptr<engine::Texture> picture = snapshot.Compose();
    if (!picture) return false;
    bool ok = true;
    for (const SaveTarget& target : targets) {
        std::shared_ptr<engine::Texture> scaled;
        const engine::Texture* source = picture.get();
        if (target.width > 0 && target.height > 0 &&
            (target.width != picture->GetWidth() || target.height != picture->GetHeight())) {
            scaled = Resample(*picture, target.width, target.height);
            source = scaled.get();
        }
        const auto bytes = engine::ImageCodec::EncodeJpeg(*source, target.quality);
        std::error_code error;
        if (target.path.has_parent_path()) std::filesystem::create_directories(target.path.parent_path(), error);
        if (!bytes || !engine::AtomicFile::Write(target.path, *bytes)) {
            engine::Log::Warning("cannot save picture " + target.path.string());
            ok = false;
        }
    }
    return ok;
}

void PictureSaver::Report(Job& job, bool ok) {
    if (!job.done) return;
    if (job.engine != nullptr)
        job.engine->Post([done = std::move(job.done), ok] { done(ok); });
}

void PictureSaver::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || _waiting; });
            if (!_waiting) return;
            job = std::move(*_waiting);
            _waiting.reset();
            _busy = true;
        }
        const bool ok = WriteNow(job.snapshot, job.targets);
        Report(job, ok);
        {
            std::lock_guard lock(_mutex);
            _busy = false;
            if (ok) ++_written;
        }
        _idle.notify_all();
    }
}

}  // namespace kit
