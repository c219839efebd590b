// A page's time-lapse next to its peers, each pair in one run on the same input: encoding the
// replay of a 200-stroke page into an MP4 against the ffmpeg command line encoding the same frames
// (raw, from a file) with the same settings, and the cost of recording strokes against the same
// strokes unrecorded, with the size of the log they leave.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/graphics/VideoWriter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/AdvancedPageConfig.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"
#include "kit/PictureSaver.hpp"
#include "kit/StrokeLogWriter.hpp"
#include "kit/StrokeReplay.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kStrokes = 200;

double Seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Figure(const char* key, const std::string& ours, const std::string& peer, double ratio) {
    std::printf("@\t%s\t%s\t%s\t%.3f\n", key, ours.c_str(), peer.c_str(), ratio);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class GridPage : public kit::AdvancedPageConfig {
public:
    GridPage() {
        uniqueId = "grid";
        _outline = std::make_shared<engine::Texture>(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (x % 80 < 3 || y % 80 < 3) _outline->SetPixel(x, y, engine::Color::Black());
    }
    engine::Vector2 GetSize() override { return {kW, kH}; }
    std::shared_ptr<engine::Texture> OutlineTexture() override { return _outline; }
    std::shared_ptr<engine::Texture> RegionTexture() override { return nullptr; }

private:
    std::shared_ptr<engine::Texture> _outline;
};

struct Canvas {
    Canvas() {
        object = engine::SceneObject::Create("Canvas");
        object->AddComponent<engine::RectTransform>()->sizeDelta = {kW, kH};
        line = object->AddComponent<kit::LineConfig>();
        brushObject = engine::SceneObject::Create("Brushes", object);
        brushes = kit::BrushSet::Create(brushObject);
        canvas = object->AddComponent<kit::CanvasController>();
        canvas->line = line;
    }
    engine::SceneObject* object = nullptr;
    engine::SceneObject* brushObject = nullptr;
    kit::LineConfig* line = nullptr;
    kit::BrushSet brushes;
    kit::CanvasController* canvas = nullptr;
};

// 200 strokes of a child: mostly lines of 40 points, every tenth a fill; with `frames` a frame
// passes between points, as for a finger (the log's times), else the strokes are timed alone.
void Paint(Canvas& c, engine::Engine& engine, bool frames) {
    for (int i = 0; i < kStrokes; ++i) {
        c.line->color = engine::Color((i % 7) / 6.0f, (i % 5) / 4.0f, (i % 3) / 2.0f, 1);
        c.line->size = 12 + i % 20;
        const float x = 20.0f + (i * 97) % (kW - 40);
        const float y = 20.0f + (i * 61) % (kH - 40);
        if (i % 10 == 9) {
            c.line->brush = c.brushes.bucket;
            c.canvas->BeginStroke({x, y});
        } else {
            c.line->brush = i % 2 ? c.brushes.brush : c.brushes.crayon;
            c.canvas->BeginStroke({x, y});
            for (int p = 1; p <= 40; ++p) {
                if (frames) engine.RunFrame();
                c.canvas->MoveStroke({x + p * 3.1f, y + 25 * std::sin(p * 0.2f)});
            }
        }
        c.canvas->EndStroke();
        if (frames) engine.RunFrame();
    }
}

}  // namespace

int main() {
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    auto page = std::make_shared<GridPage>();
    const fs::path scratch = fs::temp_directory_path() / ("wobblo-timelapse-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    // Recording: the same 200 strokes with and without the log, in turns, the best of each.
    double recorded = 1e9;
    double plain = 1e9;
    for (int round = 0; round < 7; ++round) {
        for (bool record : {true, false}) {
            Canvas c;
            c.canvas->recordSteps = record;
            c.canvas->SetActivePage(page);
            const double s = Seconds([&] { Paint(c, engine, false); });
            (record ? recorded : plain) = std::min(record ? recorded : plain, s);
            engine::DestroyImmediate(c.object);
        }
    }
    // The log of a child's pace, for its size and for the replay.
    std::vector<kit::StepPtr> steps;
    {
        Canvas c;
        c.canvas->SetActivePage(page);
        Paint(c, engine, true);
        steps = c.canvas->Log().Steps();
        engine::DestroyImmediate(c.object);
    }
    Figure("record-cost", Format("%.1f ms", recorded * 1000), Format("%.1f ms", plain * 1000), recorded / plain);
    std::vector<std::uint8_t> file = kit::StrokeLogCodec::Header();
    for (const auto& step : steps) kit::StrokeLogCodec::Append(file, *step);
    Figure("log-size", Format("%.0f KB", file.size() / 1024.0), "200 KB", file.size() / (200.0 * 1024));

    // The replay's frames, composed as the export composes them.
    Canvas replaying;
    replaying.canvas->recordSteps = false;
    replaying.canvas->SetActivePage(page);
    kit::StrokeReplay replay(steps);
    replay.Attach(*replaying.canvas, *replaying.line, *replaying.brushObject);
    const int frames = static_cast<int>(std::ceil((replay.Duration() + 1) * 30));
    const fs::path raw = scratch / "frames.rgba";
    {
        std::ofstream out(raw, std::ios::binary);
        kit::PictureSnapshot snapshot;
        snapshot.outline = page->OutlineTexture();
        for (int n = 0; n < frames; ++n) {
            replay.AdvanceTo(n / 30.0);
            if (n == frames - 1) replay.Finish();
            snapshot.paint = std::make_shared<engine::Texture>(*replaying.canvas->PaintTexture());
            const auto picture = snapshot.Compose();
            out.write(reinterpret_cast<const char*>(picture->Pixels().data()),
                      static_cast<std::streamsize>(picture->Pixels().size()));
        }
    }

    // Ours: the replay run again, each frame composed and encoded; theirs: ffmpeg on the raw frames.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kW) + "x" +
                                std::to_string(kH) + " -r 30 -i '" + raw.string() +
                                "' -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p -movflags +faststart '" +
                                (scratch / "theirs.mp4").string() + "'";
    double ours = 1e9;
    double theirs = 1e9;
    for (int round = 0; round < 3; ++round) {
        ours = std::min(ours, Seconds([&] {
            Canvas c;
            c.canvas->recordSteps = false;
            c.canvas->SetActivePage(page);
            kit::StrokeReplay again(steps);
            again.Attach(*c.canvas, *c.line, *c.brushObject);
            std::string error;
            auto writer = engine::VideoWriter::Open(scratch / "ours.mp4", {.width = kW, .height = kH}, error);
            kit::PictureSnapshot snapshot;
            snapshot.outline = page->OutlineTexture();
            for (int n = 0; n < frames && writer; ++n) {
                again.AdvanceTo(n / 30.0);
                if (n == frames - 1) again.Finish();
                snapshot.paint = std::make_shared<engine::Texture>(*c.canvas->PaintTexture());
                writer->WriteFrame(*snapshot.Compose());
            }
            if (writer) writer->Finish();
            engine::DestroyImmediate(c.object);
        }));
        theirs = std::min(theirs, Seconds([&] {
            if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ffmpeg failed\n");
        }));
    }
    Figure("video-encode", Format("%.2f s", ours), Format("%.2f s", theirs), ours / theirs);
    std::printf("frames %d, %dx%d, replay %.1f s, log %zu steps\n", frames, kW, kH, replay.Duration(), steps.size());
    fs::remove_all(scratch);
    return 0;
}
