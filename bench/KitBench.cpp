// The painting kit next to its peers, each pair measured in one run on the same input, reported as
// ratios: bucket fill against OpenCV's flood fill and a memset, soft dabs against libmypaint, undo
// memory against whole snapshots, and the save's main-thread share against a full encode.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/brushes/Dab.hpp"
#include "kit/FloodFill.hpp"
#include "kit/History.hpp"
#include "kit/LineConfig.hpp"
#include "kit/PictureSaver.hpp"
#include "kit/RegionMap.hpp"

namespace {

// Returns the fastest of the runs, since interruptions by other processes can only lengthen one.
// State that the work leaves behind carries over to the next run, so callers must reset whatever
// would change its cost.
double Seconds(const std::function<void()>& work, int repeats) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Two pieces of work timed in turns, the best of each: on a busy machine both see the same moments.
std::pair<double, double> SecondsInTurns(const std::function<void()>& a, const std::function<void()>& b, int repeats) {
    double bestA = 1e9, bestB = 1e9;
    for (int i = 0; i < repeats; ++i) {
        // One run of each per turn; asking Seconds for all the repeats at once would separate the
        // two in time again.
        bestA = std::min(bestA, Seconds(a, 1));
        bestB = std::min(bestB, Seconds(b, 1));
    }
    return {bestA, bestB};
}

// One line of bench/run.sh's table: a figure, ours, the peer's, and the ratio between the two.
void Figure(const char* key, const std::string& ours, const std::string& peer, double ratio) {
    // The direction of the ratio is up to the caller: bucket-flat passes ours over the peer's,
    // where lower is better, while bucket-opencv and undo-memory pass the peer's over ours, where
    // higher is better.
    std::printf("@\t%s\t%s\t%s\t%.2f\n", key, ours.c_str(), peer.c_str(), ratio);
}

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

constexpr int kW = 2048;
constexpr int kH = 1536;

// A big page: a ring of black line around a large middle area, and a smaller area outside it.
engine::Texture RegionPage() {
    engine::Texture t(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Scaled so that d is 1 on an ellipse with half axes of 45% of the page, about 922 by
            // 691 pixels. The line covers d from 0.99 to 1.01, which is some 18 pixels wide at the
            // sides and 14 at the top.
            const float dx = (x - kW / 2.0f) / (kW * 0.45f);
            const float dy = (y - kH / 2.0f) / (kH * 0.45f);
            const float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = t.PixelAt(x, y);
            const bool line = std::abs(d - 1) < 0.01f;
            // Only red differs between the two areas, 200 inside and 90 outside; green and blue
            // are the same in both.
            p[0] = line ? 0 : (d < 1 ? 200 : 90);
            p[1] = line ? 0 : 120;
            p[2] = line ? 0 : 60;
            p[3] = 255;
        }
    return t;
}

void BucketFill() {
    const engine::Texture region = RegionPage();
    const kit::RegionMap map = kit::BuildRegionMap(region, kW, kH);
    // The page centre has d = 0, so this is the id of the large middle area.
    const std::uint32_t id = map.At(kW / 2, kH / 2);
    engine::Texture paint(kW, kH);
    const auto& spans = map.Spans(id);
    std::size_t area = 0;
    // Spans are half-open, x0 included and x1 not, so the difference is the pixel count. The flat
    // buffer gets the same number of four-byte pixels, but in one contiguous run with no jumps
    // between rows.
    for (const auto& s : spans) area += static_cast<std::size_t>(s.x1 - s.x0);
    std::vector<std::uint32_t> flat(area);
    const auto [ours, memset] = SecondsInTurns([&] { kit::FillSpans(paint, spans, kit::PackColor(255, 0, 0)); },
                                               [&] { std::fill(flat.begin(), flat.end(), 0xff0000ffu); }, 50);

    // OpenCV fills the same area, bounded by the region map as its mask; it takes no four-channel
    // image, so it gets three channels (less to write than ours).
    cv::Mat image(kH, kW, CV_8UC3, cv::Scalar(255, 255, 255));
    // cv::floodFill wants a mask one pixel larger on each side and does not enter nonzero cells.
    // Starting from all ones closes the border, and page pixel (x, y) lands at (x + 1, y + 1).
    cv::Mat mask(kH + 2, kW + 2, CV_8UC1, cv::Scalar(1));
    for (int y = 0; y < kH; ++y) {
        const std::uint32_t* row = map.Row(y);
        for (int x = 0; x < kW; ++x) mask.at<std::uint8_t>(y + 1, x + 1) = row[x] == id ? 0 : 1;
    }
    const double opencv = Seconds(
        [&] {
            // The fill marks its pixels in the mask, so a reused mask would block the seed on the
            // second run. The image needs no reset: the area is one uniform colour before and
            // after each fill, so the zero tolerance still accepts all of it.
            cv::Mat m = mask.clone();
            cv::floodFill(image, m, cv::Point(kW / 2, kH / 2), cv::Scalar(255, 0, 0), nullptr, cv::Scalar(),
                          cv::Scalar(), 4 | cv::FLOODFILL_FIXED_RANGE);
        },
        20);
    // Timed alone so that the cost of cloning can be subtracted from the OpenCV figure.
    const double maskCopy = Seconds([&] { cv::Mat m = mask.clone(); }, 20);
    std::printf("bucket fill of %zu pixels: ours %.3f ms, cv::floodFill %.3f ms (%.1fx slower than ours; mask copy "
                "%.3f ms excluded), fill of a flat buffer %.3f ms (ours takes %.2fx of it)\n",
                area, ours * 1e3, (opencv - maskCopy) * 1e3, (opencv - maskCopy) / ours, maskCopy * 1e3, memset * 1e3,
                ours / memset);
    Figure("bucket-flat", Format("%.3f ms", ours * 1e3), Format("%.3f ms", memset * 1e3), ours / memset);
    Figure("bucket-opencv", Format("%.3f ms", ours * 1e3), Format("%.3f ms", (opencv - maskCopy) * 1e3),
           (opencv - maskCopy) / ours);
    const double build = Seconds([&] { kit::BuildRegionMap(region, kW, kH); }, 5);
    std::printf("  (building the region map once per page: %.1f ms)\n", build * 1e3);
    // There is no peer here, so the ratio column carries the milliseconds themselves.
    Figure("region-map", Format("%.1f ms", build * 1e3), "-", build * 1e3);
}

void SoftDabs() {
    // A 1000-pixel stroke of a 40-pixel soft brush, dabs a quarter radius apart, as the kit spaces them.
    float carry = 0;
    // A spacing of 5 is a quarter of the radius of 20, which gives about 200 dabs over the 1,000
    // pixels.
    const auto dabs = kit::InterpolateDabs({100, 700}, {1100, 700}, 5, carry);
    engine::Texture paint(kW, kH);
    paint.Fill(engine::Color::White());
    kit::StrokeMask mask(kW, kH);
    kit::PaintSource source;
    source.rgba[0] = 200;
    const double ours = Seconds(
        [&] {
            for (auto c : dabs) kit::StampDab(paint, mask, {c, 20, 0.6f, 1}, source);
            // Clears the stroke's mask so that the next repeat starts as a new stroke; its cost
            // counts towards our time.
            mask.Reset();
        },
        10);
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kW, kH);
    MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
    const double theirs = Seconds(
        [&] {
            // The tiled surface queues dabs and renders them when the atomic section ends, so both
            // calls belong inside the timed work.
            mypaint_surface_begin_atomic(s);
            // The same centres, radius 20, hardness 0.6 and full opacity as our dabs; red 0.8 is
            // close to our 200 / 255 = 0.78.
            for (auto c : dabs) mypaint_surface_draw_dab(s, c.x, c.y, 20, 0.8f, 0, 0, 1, 0.6f, 1, 1, 0, 0, 0);
            MyPaintRectangle roi;
            mypaint_surface_end_atomic(s, &roi);
        },
        10);
    // The interface is part of the surface, so this releases the surface as well.
    mypaint_surface_unref(s);
    std::printf("soft brush, %zu dabs of 40 px: ours %.0f dabs/s, libmypaint %.0f dabs/s (ours %.2fx)\n", dabs.size(),
                dabs.size() / ours, dabs.size() / theirs, theirs / ours);
    // Seconds divided this way round equal our dabs per second over theirs, so above 1 means ours
    // is faster.
    Figure("soft-dabs", Format("%.0f dabs/s", dabs.size() / ours), Format("%.0f dabs/s", dabs.size() / theirs),
           theirs / ours);
}

void UndoMemory() {
    // Must exist before the scene objects are created, and as the first local it is destroyed
    // last.
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    engine::SceneObject* object = engine::SceneObject::Create("Canvas");
    object->AddComponent<engine::RectTransform>()->sizeDelta = {1024, 768};
    auto* line = object->AddComponent<kit::LineConfig>();
    auto brushes = kit::BrushSet::Create(object);
    auto* canvas = object->AddComponent<kit::CanvasController>();
    canvas->line = line;
    // Overrides nothing but the size, so the canvas works at the full 2048 by 1536 although its
    // rectangle is 1024 by 768.
    struct Page : kit::PageConfig {
        engine::Vector2 GetSize() override { return {kW, kH}; }
    };
    auto page = std::make_shared<Page>();
    page->uniqueId = "bench";
    canvas->SetActivePage(page);
    line->brush = brushes.brush;
    line->size = 20;
    for (int i = 0; i < 50; ++i) {
        // Ten columns by five rows in page pixels. The last stroke, i = 49, starts at (1720, 1220)
        // and ends at (1780, 1250), still on the page, and the spacing keeps the 20-pixel strokes
        // from overlapping.
        const float x = 100 + (i % 10) * 180.0f;
        const float y = 100 + (i / 10) * 280.0f;
        canvas->BeginStroke({x, y});
        canvas->MoveStroke({x + 60, y + 30});
        canvas->EndStroke();
    }
    const std::size_t ours = canvas->GetHistory().MemoryBytes();
    // Four bytes a pixel: 50 * 2048 * 1536 * 4 is 629,145,600 bytes, printed as 600 MB.
    const std::size_t snapshots = 50ull * kW * kH * 4;
    // Each undo is followed by its redo, so every repeat starts from the same history; half the
    // pair's time is the average of one step.
    const double undo = Seconds([&] { canvas->Undo(); canvas->Redo(); }, 50) / 2;
    std::printf("undo memory after 50 small strokes: %.2f MB, 50 snapshots %.0f MB (%.0fx less); undo or redo %.3f ms\n",
                ours / 1048576.0, snapshots / 1048576.0, static_cast<double>(snapshots) / ours, undo * 1e3);
    Figure("undo-memory", Format("%.2f MB", ours / 1048576.0), Format("%.0f MB", snapshots / 1048576.0),
           static_cast<double>(snapshots) / ours);

    // The snapshot is dropped inside the lambda, so releasing it is timed too.
    const double mainThread = Seconds([&] { auto s = canvas->Snapshot(); }, 10);
    const auto snap = canvas->Snapshot();
    const auto folder = std::filesystem::temp_directory_path() / "wobblo-kit-bench";
    // Uses a snapshot taken beforehand, so this time excludes taking it. The save-share ratio is
    // the snapshot time over this one, where smaller means less of the save falls on the main
    // thread.
    const double encode = Seconds([&] { kit::PictureSaver::WriteNow(snap, {{folder / "page.jpg", 100}}); }, 3);
    std::filesystem::remove_all(folder);
    std::printf("save at the end of a stroke: main thread %.2f ms, full compose+encode+write %.1f ms (main thread %.1f%%)\n",
                mainThread * 1e3, encode * 1e3, 100 * mainThread / encode);
    Figure("save-share", Format("%.2f ms", mainThread * 1e3), Format("%.1f ms", encode * 1e3), mainThread / encode);
}

}  // namespace

// The three parts share no state and can run in any order or alone. The exit code is 0 whatever
// the ratios are; the results are in the printed lines.
int main() {
    BucketFill();
    SoftDabs();
    UndoMemory();
    return 0;
}
