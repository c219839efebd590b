/*
 * Paints on a live canvas, writes its step log to a file, reads it back and replays it on a fresh
 * canvas, then compares the two pictures. A log is committed together with the bytes of the saved
 * picture, and loading with those bytes finds the steps that lead up to it. The other tests cover
 * reopening a page, a log file cut short, a log that outgrows its bound, and the timing of a
 * replay. Canvas builds the live and the replaying side alike, because a difference in brush setup
 * would change the pixels.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"
#include "kit/StrokeLogWriter.hpp"
#include "kit/StrokeReplay.hpp"
#include "kit/brushes/BrushSet.hpp"
#include "kit/brushes/BucketBrush.hpp"
#include "kit/brushes/EraserBrush.hpp"
#include "kit/brushes/StampBrush.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

namespace fs = std::filesystem;

// A 160 by 100 page in four areas: a cross of black lines through its middle.
std::shared_ptr<kitfixtures::MemoryPage> CrossPage() {
    // The lines are three pixels wide, columns 79 to 81 and rows 49 to 51. The page has no region
    // image, so its areas come from this outline.
    auto outline = std::make_shared<engine::Texture>(160, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            if (std::abs(x - 80) <= 1 || std::abs(y - 50) <= 1) outline->SetPixel(x, y, engine::Color::Black());
    auto page = std::make_shared<kitfixtures::MemoryPage>();
    page->uniqueId = "cross";
    page->outline = outline;
    return page;
}

std::shared_ptr<engine::Texture> Stripes() {
    auto t = std::make_shared<engine::Texture>(12, 12, "stripes");
    // Columns change colour every three pixels: 0 to 2 yellow, 3 to 5 blue, then again.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) t->SetPixel(x, y, (x / 3) % 2 ? engine::Color(0.2f, 0.6f, 1, 1) : engine::Color(1, 0.9f, 0, 1));
    return t;
}

// A canvas as the colouring screen builds one: its line, the kit's brushes, the soft brush and the
// crayon keeping inside the lines.
struct Canvas {
    explicit Canvas(const char* name) {
        object = engine::SceneObject::Create(name);
        object->AddComponent<engine::RectTransform>()->sizeDelta = {320, 200};
        line = object->AddComponent<kit::LineConfig>();
        // The brushes sit on a child object, so destroying object takes them along.
        brushObject = engine::SceneObject::Create("Brushes", object);
        brushes = kit::BrushSet::Create(brushObject);
        brushes.brush->regionLimited = true;
        brushes.crayon->regionLimited = true;
        canvas = object->AddComponent<kit::CanvasController>();
        canvas->line = line;
    }
    // Leaving out the texture clears it, so the stripes of one brush do not carry over to the
    // next.
    void Use(kit::Brush* brush, engine::Color color, float size = 9, std::shared_ptr<engine::Texture> texture = nullptr) {
        line->brush = brush;
        line->color = color;
        line->size = size;
        line->texture = std::move(texture);
    }
    // A wavy line with a point every frame.
    void Line(engine::Vector2 from, engine::Vector2 to, engine::Engine& engine) {
        canvas->BeginStroke(from);
        // Each move gets its own frame, so the virtual clock gives the points different times. The
        // offsets put points between pixels and off the straight line: from 10, 10 to 150, 40 the
        // first move goes to about 22.04, 13.8. The last one ends 4.44 to the right of the target.
        for (int i = 1; i <= 12; ++i) {
            engine.RunFrame();
            const float t = i / 12.0f;
            canvas->MoveStroke({from.x + (to.x - from.x) * t + 0.37f * i, from.y + (to.y - from.y) * t + (i % 3) * 1.3f});
        }
        canvas->EndStroke();
        engine.RunFrame();
    }
    void Tap(engine::Vector2 at, engine::Engine& engine) {
        canvas->BeginStroke(at);
        canvas->EndStroke();
        engine.RunFrame();
    }

    engine::SceneObject* object = nullptr;
    engine::SceneObject* brushObject = nullptr;
    kit::LineConfig* line = nullptr;
    kit::BrushSet brushes;
    kit::CanvasController* canvas = nullptr;
};

class StrokeReplayTest : public ::testing::Test {
protected:
    StrokeReplayTest() {
        kit::KitState::Reset();
        // StrokeLogWriter remembers across tests what it has written, so that is dropped along
        // with the KitState flags.
        kit::StrokeLogWriter::ForgetWritten();
        fs::create_directories(folder);
    }
    ~StrokeReplayTest() override {
        kit::KitState::Reset();
        fs::remove_all(folder);
    }

    // The log as it comes back from its file, replayed at once into a fresh canvas of the page.
    std::shared_ptr<engine::Texture> ReplayFromFile(const kit::PictureSnapshot& saved) {
        const auto picture = engine::ImageCodec::EncodeJpeg(*saved.Compose(), 100);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // nothing.
        EXPECT_TRUE(kit::StrokeLogWriter::Commit(folder / "page.strokes", *saved.log, *picture));
        const kit::StrokeLogWriter::Loaded loaded = kit::StrokeLogWriter::Load(folder / "page.strokes", *picture);
        EXPECT_TRUE(loaded.matched);
        Canvas replaying("Replaying");
        // Switched off before the page is activated, so the replay does not record its own strokes
        // as new steps.
        replaying.canvas->recordSteps = false;
        replaying.canvas->SetActivePage(page);
        kit::StrokeReplay replay(loaded.steps);
        replay.Attach(*replaying.canvas, *replaying.line, *replaying.brushObject);
        replay.Finish();
        EXPECT_TRUE(replay.IsDone());
        // Copied out, so the caller's picture does not depend on the replaying canvas.
        return std::make_shared<engine::Texture>(*replaying.canvas->PaintTexture());
    }

    // Goes over all bytes, alpha included. Both textures must have the same size, since the loop
    // counts by the first and indexes the second.
    static int LargestDifference(const engine::Texture& a, const engine::Texture& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.Pixels().size(); ++i)
            largest = std::max(largest, std::abs(int(a.Pixels()[i]) - int(b.Pixels()[i])));
        return largest;
    }

    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    std::shared_ptr<kitfixtures::MemoryPage> page = CrossPage();
    fs::path folder = fs::temp_directory_path() / ("wobblo-replay-" + std::to_string(getpid()));
};

TEST_F(StrokeReplayTest, ReplayingTheLogEndsOnThePicturePixelForPixel) {
    using Paint = std::function<void(Canvas&, engine::Engine&)>;
    const engine::Color red(1, 0, 0, 1);
    const engine::Color green(0.1f, 0.8f, 0.3f, 1);
    const auto stripes = Stripes();
    const struct Case {
        const char* name;
        Paint paint;
    } cases[] = {
        {"every brush",
         [&](Canvas& c, engine::Engine& e) {
             c.Use(c.brushes.brush, red);
             c.Line({10, 10}, {150, 40}, e);
             c.Use(c.brushes.crayon, green, 14);
             c.Line({10, 60}, {70, 95}, e);
             c.Use(c.brushes.texture, engine::Color::White(), 16, stripes);
             c.Line({90, 60}, {150, 95}, e);
             c.Use(c.brushes.pattern, engine::Color(1, 0.5f, 0.5f, 1), 12, stripes);
             c.Line({95, 5}, {155, 45}, e);
             c.Use(c.brushes.eraser, engine::Color::Black(), 10);
             c.Line({20, 20}, {60, 80}, e);
         }},
        {"fills and stamps",
         [&](Canvas& c, engine::Engine& e) {
             c.Use(c.brushes.bucket, green);
             c.Tap({20, 20}, e);
             c.Use(c.brushes.bucket, red);
             c.Tap({120, 80}, e);
             c.Use(c.brushes.stamp, engine::Color::White(), 6, stripes);
             c.Tap({40, 70}, e);
             c.Use(c.brushes.regionStamp, engine::Color::White(), 6, stripes);
             // The 12 pixel texture at size 6 prints 72 pixels wide. Centred four pixels beyond
             // both lines of the cross, it would cover parts of all four areas, so the replay has
             // to cut it to the same one.
             c.Tap({85, 55}, e);
         }},
        {"undo and redo",
         [&](Canvas& c, engine::Engine& e) {
             c.Use(c.brushes.brush, red);
             c.Line({10, 10}, {70, 40}, e);
             c.Use(c.brushes.bucket, green);
             c.Tap({120, 20}, e);
             // Two undos take back the fill and the line, and the redo returns the line. The
             // crayon then starts from a history with the fill still undone, so a replay that
             // ignored undo would show a green area too many.
             c.canvas->Undo();
             c.canvas->Undo();
             c.canvas->Redo();
             c.Use(c.brushes.crayon, green);
             c.Line({90, 60}, {150, 90}, e);
         }},
        {"clear and paint again",
         [&](Canvas& c, engine::Engine& e) {
             c.Use(c.brushes.bucket, red);
             c.Tap({20, 20}, e);
             c.canvas->Clear();
             c.Use(c.brushes.brush, green);
             c.Line({100, 10}, {150, 40}, e);
             c.canvas->Clear();
             // Takes back the second clear only, so the picture ends with the green line and
             // without the red fill.
             c.canvas->Undo();
         }},
    };
    for (const Case& c : cases) {
        Canvas live("Live");
        live.canvas->SetActivePage(page);
        c.paint(live, engine);
        const kit::PictureSnapshot saved = live.canvas->Snapshot();
        ASSERT_TRUE(saved.log) << c.name;
        const auto replayed = ReplayFromFile(saved);
        // No tolerance is needed: the replay paints from the steps, and the JPEG serves only to
        // find the matching commit.
        EXPECT_EQ(LargestDifference(*replayed, *saved.paint), 0) << c.name;
        // A case that painted nothing would pass the check above for free.
        EXPECT_NE(LargestDifference(*live.canvas->StartTexture(), *saved.paint), 0) << c.name << " painted nothing";
        engine::DestroyImmediate(live.object);
    }
}

// A page saved, opened again and painted on: the log goes on from where the picture was, and its
// replay comes within the JPEG's loss of the picture.
TEST_F(StrokeReplayTest, APageOpenedAgainAppendsToItsLog) {
    const fs::path picturePath = folder / "page.jpg";
    const fs::path logPath = folder / "page.strokes";
    // The log goes to disk before the picture. If the program stops between the two, the log is
    // ahead of the picture, and a reader can drop the steps beyond it.
    auto save = [&](kit::CanvasController& canvas) {
        const kit::PictureSnapshot snapshot = canvas.Snapshot();
        const auto bytes = engine::ImageCodec::EncodeJpeg(*snapshot.Compose(), 100);
        ASSERT_TRUE(kit::StrokeLogWriter::Commit(logPath, *snapshot.log, *bytes));
        ASSERT_TRUE(engine::AtomicFile::Write(picturePath, *bytes));
    };
    auto hooks = [&](kit::CanvasController& canvas) {
        canvas.loadSavedPicture = [&](kit::PageConfig&) { return engine::ImageCodec::LoadFile(picturePath); };
        canvas.loadSavedLog = [&](kit::PageConfig&) {
            return kit::StrokeLogWriter::Load(logPath, *engine::AtomicFile::Read(picturePath)).steps;
        };
    };
    {
        Canvas first("First");
        hooks(*first.canvas);
        first.canvas->SetActivePage(page);
        first.Use(first.brushes.bucket, engine::Color(0, 0.7f, 1, 1));
        first.Tap({20, 20}, engine);
        first.Use(first.brushes.brush, engine::Color(1, 0, 0, 1));
        first.Line({100, 60}, {150, 90}, engine);
        save(*first.canvas);
        engine::DestroyImmediate(first.object);
    }
    Canvas second("Second");
    // The hooks have to be in place before the page is activated, since that is when the saved
    // picture and log are asked for.
    hooks(*second.canvas);
    second.canvas->SetActivePage(page);
    const std::size_t before = second.canvas->Log().Steps().size();
    EXPECT_GT(before, 3u) << "the first visit's steps came back";
    second.Use(second.brushes.bucket, engine::Color(1, 0.8f, 0, 1));
    second.Tap({120, 20}, engine);
    // Nothing left to undo from the first visit: undo starts over with the page.
    second.canvas->Undo();
    second.canvas->Undo();
    // The first undo took the fill, the second found nothing, and this brings the fill back, so it
    // must be in the replay.
    second.canvas->Redo();
    save(*second.canvas);

    const auto loaded = kit::StrokeLogWriter::Load(logPath, *engine::AtomicFile::Read(picturePath));
    ASSERT_TRUE(loaded.matched);
    EXPECT_EQ(loaded.commits, 2);
    Canvas replaying("Replaying");
    replaying.canvas->recordSteps = false;
    replaying.canvas->SetActivePage(page);
    kit::StrokeReplay replay(loaded.steps);
    replay.Attach(*replaying.canvas, *replaying.line, *replaying.brushObject);
    replay.Finish();
    kit::PictureSnapshot replayed;
    replayed.paint = replaying.canvas->PaintTexture();
    // The picture on disk has the outline drawn in, so the replayed paint needs it as well before
    // the two are compared.
    replayed.outline = page->outline;
    const auto onDisk = engine::ImageCodec::LoadFile(picturePath);
    // JPEG at full quality moves a channel by a few levels, more on the sharp edges of lines.
    int far = 0;
    const auto composed = replayed.Compose();
    // Counts single channel values, not pixels. The second visit painted on a decoded JPEG while
    // the replay paints from the strokes, so small differences are expected, and fewer than 40 may
    // exceed 24 levels.
    for (std::size_t i = 0; i < composed->Pixels().size(); ++i)
        far += std::abs(int(composed->Pixels()[i]) - int(onDisk->Pixels()[i])) > 24 ? 1 : 0;
    EXPECT_LT(far, 40);
    EXPECT_TRUE(kitfixtures::Is(*composed, 120, 20, 255, 204, 0, 8)) << "the second visit's fill is replayed";
}

// Whatever moment a crash cuts the log or the picture at, a reader keeps the log up to the picture.
TEST_F(StrokeReplayTest, AReaderKeepsTheLogUpToThePictureOnDisk) {
    Canvas live("Live");
    live.canvas->SetActivePage(page);
    const fs::path logPath = folder / "page.strokes";
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::size_t> lengths;
    for (int i = 0; i < 3; ++i) {
        // Colour and place change with i, so no two saved pictures are alike and each fits just
        // one commit in the log.
        live.Use(live.brushes.brush, engine::Color(0.3f * i, 0, 1, 1));
        live.Line({10.0f + 40 * i, 10}, {30.0f + 40 * i, 90}, engine);
        const kit::PictureSnapshot snapshot = live.canvas->Snapshot();
        pictures.push_back(*engine::ImageCodec::EncodeJpeg(*snapshot.Compose(), 100));
        ASSERT_TRUE(kit::StrokeLogWriter::Commit(logPath, *snapshot.log, pictures.back()));
        // The file's length after each commit marks where a cut falls: lengths[1] is the end of
        // the second save.
        lengths.push_back(fs::file_size(logPath));
    }
    const auto whole = *engine::AtomicFile::Read(logPath);
    // Five bytes past lengths[1] the third append is torn. Picture 1 still finds the second commit
    // and gets two, but picture 2 has lost its commit, so nothing is matched and no steps come
    // back. With the whole log, picture 1 also gets two, because later steps are left out.
    const struct Case {
        const char* name;
        std::size_t cut;
        int picture;
        bool matched;
        std::size_t commits;
    } cases[] = {
        {"all there", whole.size(), 2, true, 3},
        {"the last picture never replaced the one before", whole.size(), 1, true, 2},
        {"cut inside the last append", lengths[1] + 5, 1, true, 2},
        {"cut inside the last append, newer picture", lengths[1] + 5, 2, false, 0},
        {"only the first save", lengths[0], 0, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.cut));
        ASSERT_TRUE(engine::AtomicFile::Write(logPath, cut));
        const auto loaded = kit::StrokeLogWriter::Load(logPath, pictures[c.picture]);
        EXPECT_EQ(loaded.matched, c.matched) << c.name;
        std::size_t commits = 0;
        for (const auto& step : loaded.steps) commits += step->kind == kit::StepKind::Commit ? 1 : 0;
        EXPECT_EQ(commits, c.commits) << c.name;
    }
}

// Past its bound the log merges its oldest steps into a picture; the replay still ends on the page.
TEST_F(StrokeReplayTest, ALogOverItsBoundKeepsItsEndAndStillReplaysThePicture) {
    Canvas live("Live");
    live.canvas->Log().SetMaxBytes(2000);
    live.canvas->SetActivePage(page);
    // The remainders scatter the strokes over the page without chance, so each run is the same.
    // Stroke 5, for example, is aimed from 40, 30 to 120, 30.
    for (int i = 0; i < 30; ++i) {
        live.Use(live.brushes.brush, engine::Color((i % 5) / 4.0f, (i % 3) / 2.0f, 1, 1), 7);
        live.Line({5.0f + (i * 37) % 150, 5.0f + (i * 23) % 90}, {5.0f + (i * 53) % 150, 5.0f + (i * 41) % 90}, engine);
    }
    const kit::PictureSnapshot saved = live.canvas->Snapshot();
    // The log may end up somewhat over its bound, here by up to 600 bytes.
    EXPECT_LE(live.canvas->Log().Bytes(), 2000u + 600u);
    ASSERT_EQ(saved.log->steps.front()->kind, kit::StepKind::Base);
    EXPECT_EQ(saved.log->steps.back()->kind, kit::StepKind::Stroke) << "the last stroke is kept";
    // Still no difference allowed, so the merged base picture has to keep the exact pixels.
    EXPECT_EQ(LargestDifference(*ReplayFromFile(saved), *saved.paint), 0);
}

TEST_F(StrokeReplayTest, AReplayFitsItsLengthAndKeepsThePaceWithPausesShortened) {
    const struct Case {
        const char* name;
        int strokes;
        // Three strokes 500 ms apart take 1.2 s and are stretched to 10. Fourteen at 900 ms take
        // 13 times 0.9 plus 0.2, or 11.9 s, and end near 10.6 once the pauses are cut. Three
        // hundred at 20 s take over an hour and a half and are squeezed to 20.
        std::uint32_t everyMs;
        double lowest;
        double highest;
    } cases[] = {
        {"a quick page is drawn out to the shortest replay", 3, 500, 10, 10},
        {"a page between the two keeps its own pace, pauses cut", 14, 900, 10.6, 10.7},
        {"a long page is squeezed into the longest", 300, 20000, 20, 20},
    };
    for (const Case& c : cases) {
        std::vector<kit::StepPtr> steps;
        for (int i = 0; i < c.strokes; ++i) {
            auto step = std::make_shared<kit::Step>();
            step->atMs = i * c.everyMs;
            // The third number is the time in milliseconds since the stroke began, so each stroke
            // lasts 200 ms.
            step->points = {{0, 0, 0}, {10, 10, 200}};
            steps.push_back(step);
        }
        double seconds = 0;
        const auto timing = kit::PlanReplay(steps, {}, seconds);
        EXPECT_GE(seconds, c.lowest) << c.name;
        EXPECT_LE(seconds, c.highest) << c.name;
        // Planned times count from the start of the replay, and a step may begin only after the
        // last point of the one before.
        for (std::size_t i = 1; i < timing.size(); ++i) EXPECT_GT(timing[i].start, timing[i - 1].points.back()) << c.name;
    }
    // Two strokes a second apart and one after an hour's break: the break is cut to the others' gap.
    std::vector<kit::StepPtr> steps;
    for (std::uint32_t at : {0u, 1000u, 3601000u}) {
        auto step = std::make_shared<kit::Step>();
        step->atMs = at;
        step->points = {{0, 0, 0}, {10, 10, 400}};
        steps.push_back(step);
    }
    double seconds = 0;
    const auto timing = kit::PlanReplay(steps, {}, seconds);
    // The raw distance between the starts is 1 s and then 3600 s. After the cut both must be
    // equal, up to rounding.
    EXPECT_NEAR(timing[2].start - timing[1].start, timing[1].start - timing[0].start, 1e-9);
    // Strokes that took equally long to draw stay equally long, so the cut touches the pause and
    // not the drawing.
    EXPECT_NEAR(timing[0].points[1] - timing[0].points[0], timing[1].points[1] - timing[1].points[0], 1e-9);
}

}  // namespace
