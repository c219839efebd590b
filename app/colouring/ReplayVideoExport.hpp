#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/colouring/ReplayPlayer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"
#include "kit/StrokeReplay.hpp"

namespace wobblo {

// Turns a picture's replay into a video file for the parents. The replay runs on the main thread a
// few frames at a time, each frame a copy of the page; a worker lays the outline over each copy and
// encodes it, so the frame loop never waits for the encoder. The file appears only once whole.
class ReplayVideoExport : public engine::Component {
public:
    static constexpr int FramesPerSecond = 30;
    static constexpr int MaxHeight = 1080;
    // A replay shorter than this (a picture from before replays, which only fades in) is held on its
    // last frame until the video is this long.
    static constexpr double MinSeconds = 5;
    // Frames waiting for the encoder at most: a few pages' worth of memory.
    static constexpr std::size_t MaxQueued = 4;

    struct Result {
        bool ok = false;
        std::filesystem::path path;
        std::string error;
    };

    // 1080 pixels high, or the page's height when smaller; the width keeps the page's shape; both even.
    static std::pair<int, int> VideoSize(int pageWidth, int pageHeight);
    // `album`/<page>-<YYYY-MM-DD>.mp4, with -2, -3... when that is taken.
    static std::filesystem::path VideoPath(const std::filesystem::path& album, const std::string& pageName,
                                           std::chrono::system_clock::time_point when);

    // False when an export is running or the source has nothing to play.
    bool Begin(ReplaySource source, std::filesystem::path target);
    bool IsRunning() const { return _running; }
    // Share of the frames encoded, 0 to 1.
    float Progress() const;
    int TotalFrames() const { return _total; }

    engine::Event<float> onProgress;
    engine::Event<const Result&> onFinished;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Encode(std::filesystem::path temporary, std::shared_ptr<const engine::Texture> outline, int width, int height);
    void ProduceFrames();
    void Finish();
    void StopWorker();

    ReplaySource _source;
    std::filesystem::path _target;
    std::optional<kit::StrokeReplay> _replay;
    engine::Ref<engine::SceneObject> _stage;
    engine::Ref<kit::CanvasController> _canvas;
    bool _running = false;
    int _total = 0;
    int _produced = 0;
    float _reported = -1;

    std::thread _worker;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<engine::Texture>> _queue;
    bool _cancel = false;
    std::atomic<int> _encoded{0};
    std::atomic<bool> _workerDone{false};
    bool _workerOk = false;
    std::string _workerError;
};

}  // namespace wobblo
