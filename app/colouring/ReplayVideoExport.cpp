/*
 * Exports a replay with two threads joined by a short queue. Begin builds a hidden canvas and
 * starts the worker; Update then draws frames on the main thread and queues copies, while Encode
 * composes and writes them. The mutex guards the queue, the cancel flag and the worker's result,
 * and two atomics carry progress and completion. Finish joins the worker, removes the canvas and
 * reports; OnDestroy cancels and joins without reporting.
 */
#include "app/colouring/ReplayVideoExport.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/graphics/VideoWriter.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"
#include "kit/PictureSaver.hpp"
#include "kit/brushes/BrushSet.hpp"

namespace wobblo {

namespace fs = std::filesystem;

namespace {

// The main thread spends at most this much of a frame on the replay's frames.
constexpr auto kFrameBudget = std::chrono::milliseconds(6);

// Replaces what could trouble a file name, one byte at a time: "My cat!" becomes "My-cat-". The
// cast matters because isalnum is undefined for negative char values.
std::string Plain(const std::string& name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '-';
    return out.empty() ? "picture" : out;
}

}  // namespace

std::pair<int, int> ReplayVideoExport::VideoSize(int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return {0, 0};
    const int height = std::max(2, std::min(MaxHeight, pageHeight) / 2 * 2);
    const double width = static_cast<double>(pageWidth) * height / pageHeight;
    return {std::max(2, static_cast<int>(std::lround(width / 2)) * 2), height};
}

fs::path ReplayVideoExport::VideoPath(const fs::path& album, const std::string& pageName,
                                      std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[16] = {};
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string stem = Plain(pageName) + "-" + date;
    fs::path path = album / (stem + ".mp4");
    std::error_code error;
    // An error while looking counts as "not there", which ends the search with the current name.
    for (int n = 2; fs::exists(path, error); ++n) path = album / (stem + "-" + std::to_string(n) + ".mp4");
    return path;
}

bool ReplayVideoExport::Begin(ReplaySource source, fs::path target) {
    // Finish joins the worker before it clears _running, so past this check _worker can be
    // assigned; assigning over a joinable thread would end the program.
    if (_running || source.IsEmpty()) return false;
    _source = std::move(source);
    _target = std::move(target);
    // The replay's own canvas lies outside every UI canvas, so nothing draws it or taps it; under
    // this object it lives as long as the export, whichever screen comes next.
    engine::SceneObject* stage = engine::SceneObject::Create("VideoReplay", &GetSceneObject());
    auto* line = stage->AddComponent<kit::LineConfig>();
    engine::SceneObject* brushes = engine::SceneObject::Create("Brushes", stage);
    kit::BrushSet::Create(brushes);
    auto* canvas = stage->AddComponent<kit::CanvasController>();
    canvas->recordSteps = false;
    canvas->line = line;
    canvas->SetActivePage(_source.page);
    // Without a paint texture there is nothing to copy, so the stage is taken down again and no
    // worker starts.
    if (!canvas->PaintTexture()) {
        engine::Destroy(stage);
        return false;
    }
    _stage = stage;
    _canvas = canvas;
    _replay.emplace(_source.steps);
    _replay->Attach(*canvas, *line, *brushes);
    // One second is added to hold the finished picture. A log of 9.5 seconds gives 10.5 seconds
    // and 315 frames; one of 2 seconds is raised to 5 seconds and 150 frames.
    const double seconds = std::max(MinSeconds, _replay->Duration() + 1.0);
    _total = static_cast<int>(std::ceil(seconds * FramesPerSecond));
    _produced = 0;
    // A value Progress cannot return, so the first Update reports even a progress of 0.
    _reported = -1;
    _encoded = 0;
    _workerDone = false;
    _cancel = false;
    _running = true;
    const auto [width, height] = VideoSize(canvas->PaintTexture()->GetWidth(), canvas->PaintTexture()->GetHeight());
    // A hidden name in the target's own folder, such as ".cat-2024-05-01.mp4.part", so the final
    // step is a rename within one folder.
    fs::path temporary = _target.parent_path() / ("." + _target.filename().string() + ".part");
    std::shared_ptr<const engine::Texture> outline = canvas->OutlineTexture();
    // The worker gets its own copies of the path, outline and size. It also uses this object's
    // members, so it must be joined before the object goes.
    _worker = std::thread([this, temporary, outline, width = width, height = height] {
        Encode(temporary, outline, width, height);
    });
    return true;
}

float ReplayVideoExport::Progress() const {
    return _total > 0 ? std::min(1.0f, static_cast<float>(_encoded.load()) / static_cast<float>(_total)) : 0;
}

// Runs on the worker thread. It takes exactly _total frames unless cancelled, and touches neither
// the canvas nor the events, which belong to the main thread.
void ReplayVideoExport::Encode(fs::path temporary, std::shared_ptr<const engine::Texture> outline, int width,
                               int height) {
    std::error_code ignored;
    fs::create_directories(temporary.parent_path(), ignored);
    std::string error;
    engine::VideoWriter::Options options;
    options.width = width;
    options.height = height;
    options.framesPerSecond = FramesPerSecond;
    std::unique_ptr<engine::VideoWriter> writer = engine::VideoWriter::Open(temporary, options, error);
    bool ok = writer != nullptr;
    kit::PictureSnapshot frame;
    frame.outline = std::move(outline);
    for (int n = 0; n < _total; ++n) {
        std::unique_lock lock(_mutex);
        // Sleeps until a frame is queued or the export is cancelled; cancelling wins over frames
        // still waiting.
        _wake.wait(lock, [this] { return _cancel || !_queue.empty(); });
        if (_cancel) {
            ok = false;
            error = "cancelled";
            break;
        }
        frame.paint = std::move(_queue.front());
        _queue.pop_front();
        // Composing and encoding are slow, so they run unlocked and the main thread can queue more
        // frames meanwhile.
        lock.unlock();
        _wake.notify_all();
        // After a failure the loop still takes and counts the remaining frames. Otherwise the
        // queue would stay full and the main thread could not produce the rest.
        if (ok) {
            const std::shared_ptr<engine::Texture> picture = frame.Compose();
            ok = picture && writer->WriteFrame(*picture);
            if (!ok) error = writer->LastError();
        }
        ++_encoded;
    }
    if (ok) {
        ok = writer->Finish();
        if (!ok) error = writer->LastError();
    }
    // The writer is let go before its file is renamed or removed.
    writer.reset();
    if (ok) {
        fs::rename(temporary, _target, ignored);
        ok = !ignored;
        if (!ok) error = "cannot move the video to " + _target.string();
    }
    if (!ok) fs::remove(temporary, ignored);
    std::lock_guard lock(_mutex);
    _workerOk = ok;
    _workerError = error;
    // Set last, after the result is stored, because Update takes it as the sign that the worker is
    // through.
    _workerDone = true;
}

void ReplayVideoExport::ProduceFrames() {
    kit::CanvasController* canvas = _canvas.Get();
    if (canvas == nullptr || !_replay) return;
    const auto began = std::chrono::steady_clock::now();
    while (_produced < _total && std::chrono::steady_clock::now() - began < kFrameBudget) {
        {
            std::lock_guard lock(_mutex);
            // A full queue ends this frame's work instead of waiting. Only this thread adds
            // frames, so the room found here is still there at the push below, though the lock is
            // released in between.
            if (_queue.size() >= MaxQueued) return;
        }
        // Time comes from the frame number, not the clock: frame 45 shows the replay at 1.5
        // seconds, however slowly frames are made.
        _replay->AdvanceTo(static_cast<double>(_produced) / FramesPerSecond);
        // The video ends on the finished picture whatever the rounding of the last frame's time.
        if (_produced == _total - 1) _replay->Finish();
        // A deep copy, because the replay keeps painting on the canvas's texture while the worker
        // reads this frame.
        auto copy = std::make_shared<engine::Texture>(*canvas->PaintTexture());
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(copy));
        }
        _wake.notify_all();
        ++_produced;
    }
}

void ReplayVideoExport::Update() {
    if (!_running) return;
    // Once the last frame is queued the canvas is no longer needed, so losing it then does not
    // cancel the export.
    if (!_canvas && _produced < _total) {
        // The replay's canvas went with its object: the worker stops and the export fails.
        std::lock_guard lock(_mutex);
        _cancel = true;
        _wake.notify_all();
    }
    ProduceFrames();
    const float progress = Progress();
    if (progress != _reported) {
        _reported = progress;
        onProgress.Invoke(progress);
    }
    if (_workerDone) Finish();
}

// Runs on the main thread after _workerDone, so the join is short. _running is cleared and the
// stage destroyed before onFinished, so a listener can begin another export at once.
void ReplayVideoExport::Finish() {
    if (_worker.joinable()) _worker.join();
    Result result;
    {
        std::lock_guard lock(_mutex);
        result.ok = _workerOk;
        result.error = _workerError;
        _queue.clear();
    }
    result.path = _target;
    _running = false;
    _replay.reset();
    if (engine::SceneObject* stage = _stage.Get()) engine::Destroy(stage);
    if (!result.ok) engine::Log::Warning("the video was not written: " + result.error);
    onFinished.Invoke(result);
}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// falling asleep. The join waits for the frame being encoded; a cancelled worker then removes its
// temporary file.
void ReplayVideoExport::StopWorker() {
    {
        std::lock_guard lock(_mutex);
        _cancel = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

// The worker is joined first because it still uses the queue, mutex and other members.
void ReplayVideoExport::OnDestroy() {
    StopWorker();
    if (engine::SceneObject* stage = _stage.Get()) engine::Destroy(stage);
}

}  // namespace wobblo
