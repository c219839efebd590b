/*
 * Plays scripted visits to the colouring program against an nginx server on loopback and judges
 * them by the pixels of the screenshots the scripts leave behind. A test first needs nginx to be
 * installed and its server started, then runs the script, loads the shots and samples fixed screen
 * positions or counts pixels in fixed boxes. The scripts decide where strokes land, so the
 * coordinates here and the scripts have to change together. The long visit also reads the server's
 * request counts and the analytics file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

namespace {

namespace fs = std::filesystem;

// The whole program against nginx serving the sample content, played as a child would.
class ColoringVisitTest : public testsupport::ScriptRunTest {
protected:
    // Measures the spread between the strongest and weakest channel, so white, grey and black give
    // 0 whatever their lightness. Coral 0xFF7A6B spreads from 1.0 down to about 0.42, a difference
    // of 0.58, and counts.
    static bool Bright(engine::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f; }
    // The box is half open: x1 and y1 lie just outside it, so 380, 240, 580, 280 covers 200 by 40
    // pixels.
    static int Colored(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Bright(At(shot, x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(ColoringVisitTest, ThePageLoaderShowsHowFarThePagesPicturesHaveCome) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    const int port = testsupport::FreeLoopbackPort();
    // The port is chosen before the server exists because the site's files are prepared with this
    // origin, and nginx must then listen on that same port.
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    // The pages' pictures trickle in; everything else comes at once.
    testsupport::NginxServer content({.root = testsupport::PrepareSampleSite(folder / "site", origin),
                                      .serverConfig = "location /zp/coloring/Pages/ { limit_rate 6k; }",
                                      .port = port});
    ASSERT_TRUE(content.Start()) << content.LastError();

    ASSERT_EQ(Run(WriteScript("page-download.txt"), "Splash", {"--virtual-clock", "--content-origin", origin}), 0);

    // The sun-coloured ring on the loader's card, around the download arrow, fills as the bytes come.
    auto early = Shot("download-early.png"), later = Shot("download-later.png");
    // A shot that is missing must end the test here, since the checks below dereference both.
    ASSERT_TRUE(early && later);
    const engine::Color sun = engine::Color::FromHex(0xFFD54F);
    // Counts sun-coloured pixels in a 220 by 220 box, which takes in the arrow as well as the
    // ring.
    auto ring = [&sun](const engine::Texture& shot) {
        int n = 0;
        for (int y = 380; y < 600; ++y)
            for (int x = 850; x < 1070; ++x) n += Near(At(shot, x, y), sun) ? 1 : 0;
        return n;
    };
    // About a twelfth of the whole ring: the arrow alone has less, and the download moves on by more.
    const int step = 1000;
    EXPECT_GT(ring(*early), step) << "the ring shows how far the download has come";
    // The arrow is in both counts, so it cancels out and the difference is growth of the ring
    // alone.
    EXPECT_GT(ring(*later), ring(*early) + step) << "and fills on as more comes";
}

TEST_F(ColoringVisitTest, AChildPaintsWithEveryToolUndoesZoomsKeepsThePictureAndGoesHome) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    // Owns the server for the whole test; the reference below is valid only while this lives.
    auto served = testsupport::SampleSiteServer(folder / "site");
    testsupport::NginxServer& content = *served;
    ASSERT_TRUE(content.Start()) << content.LastError();

    ASSERT_EQ(Run(WriteScript("colouring-visit.txt"), "Splash",
                  {"--virtual-clock", "--content-origin", content.Origin()}),
              0);
    // Shows that the pictures really came from this server; at least one request is asked for, so
    // a repeated fetch does no harm.
    EXPECT_GE(content.CountRequests("/zp/coloring/Pages/cat_outline.png"), 1);
    EXPECT_GE(content.CountRequests("/zp/coloring/Pages/night-sky_region.png"), 1);

    auto opened = Shot("opened.png"), painted = Shot("painted.png"), undo = Shot("undo.png"), redo = Shot("redo.png");
    auto zoomed = Shot("zoomed.png"), size = Shot("size.png"), kept = Shot("kept.png"), neon = Shot("neon.png");
    ASSERT_TRUE(opened && painted && undo && redo && zoomed && size && kept && neon);
    const engine::Color white = engine::Color::White();
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);
    const engine::Color yellow = engine::Color::FromHex(0xFFD600);

    EXPECT_TRUE(Near(At(*opened, 950, 450), white)) << "a fresh page";
    EXPECT_TRUE(Near(At(*painted, 950, 450), coral)) << "the brush";
    // On the same row as the brush check above, so the stroke survives at 950 and is gone at 815.
    EXPECT_TRUE(Near(At(*painted, 815, 450), white)) << "the eraser took part of it away";
    EXPECT_GT(Colored(*painted, 380, 240, 580, 280), 200) << "the crayon";
    EXPECT_TRUE(Near(At(*painted, 874, 844), yellow)) << "the bucket filled the belly";
    EXPECT_TRUE(Near(At(*painted, 940, 800), yellow)) << "all of it";
    // At the same height as the point before it but outside the outline, so a fill that leaked
    // would turn this yellow.
    EXPECT_TRUE(Near(At(*painted, 745, 800), white)) << "and only the belly";
    EXPECT_GT(Colored(*painted, 1335, 945, 1415, 975), 300) << "the texture";
    EXPECT_GT(Colored(*painted, 1320, 510, 1440, 710), 300) << "the pattern";
    // The box holds 80 by 80, or 6400, pixels, so somewhat under a quarter of it must be coloured.
    // The same box is counted again after undo and redo.
    EXPECT_GT(Colored(*painted, 1340, 240, 1420, 320), 1500) << "the stamp";

    // Exactly zero, so not even a coloured fringe of the stamp may remain.
    EXPECT_EQ(Colored(*undo, 1340, 240, 1420, 320), 0) << "undo takes the stamp away";
    EXPECT_TRUE(Near(At(*undo, 874, 844), yellow)) << "and nothing before it";
    EXPECT_GT(Colored(*redo, 1340, 240, 1420, 320), 1500) << "redo brings it back";

    // Zoomed in around the face, its lines cross what was white paper.
    for (auto [x, y] : {std::pair{700, 500}, {1000, 500}, {500, 300}}) {
        // Establishes that the point was paper before zooming; without it, a dark pixel in the
        // zoomed shot would prove nothing.
        EXPECT_TRUE(Near(At(*redo, x, y), white)) << x << "," << y;
        EXPECT_LT(At(*zoomed, x, y).r, 0.4f) << x << "," << y;
    }
    EXPECT_TRUE(Near(At(*size, 1640, 880), engine::Color::FromHex(0xFFA94D))) << "the size slider's handle";

    // Answering No kept every stroke, on the whole page again.
    for (auto [x, y] : {std::pair{950, 450}, {874, 844}, {1380, 280}})
        EXPECT_TRUE(Near(At(*kept, x, y), At(*redo, x, y))) << x << "," << y;

    // The neon page: a dark page with a glowing line.
    EXPECT_LT(At(*neon, 320, 330).r + At(*neon, 320, 330).g, 0.8f) << "the night sky";
    EXPECT_GT(At(*neon, 850, 600).r, 0.9f) << "the glowing line's core";

    // The visit reached the app's analytics: the categories opened and the tools picked.
    std::ifstream events(folder / "data" / "analytics" / "app.jsonl");
    // If the file is absent the text stays empty, and both searches below then fail the test.
    std::stringstream text;
    text << events.rdbuf();
    // The quotes belong to the search, so a longer name that merely contains this one does not
    // match. The failure message is limited to the first 2000 characters.
    EXPECT_NE(text.str().find("\"CrayonTool\""), std::string::npos) << text.str().substr(0, 2000);
    EXPECT_NE(text.str().find("\"BucketTool\""), std::string::npos);
}

TEST_F(ColoringVisitTest, EveryPatternShowsWhereverItsStrokeGoes) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    auto served = testsupport::SampleSiteServer(folder / "site");
    ASSERT_TRUE(served->Start()) << served->LastError();
    ASSERT_EQ(Run(WriteScript("pattern-strokes.txt"), "Splash", {"--virtual-clock", "--content-origin", served->Origin()}),
              0);
    auto shot = Shot("patterns.png");
    ASSERT_TRUE(shot);
    // Along the middle of each stroke hardly a pixel is left as white as the page.
    struct Stroke {
        // Used just to name the stroke in a failure message; the pixels are read along row y from
        // x0 up to, but not including, x1.
        const char* pattern;
        int y, x0, x1;
    } strokes[] = {{"Bubbles", 200, 440, 1360}, {"Checks", 250, 440, 1360}, {"Zigzag", 300, 440, 1360},
                   {"Hearts", 450, 775, 975}};
    for (const Stroke& stroke : strokes) {
        int painted = 0;
        for (int x = stroke.x0; x < stroke.x1; ++x) {
            const engine::Color c = At(*shot, x, stroke.y);
            // One channel below 0.94 is enough, so pale tints count as paint while near-white does
            // not.
            painted += std::min({c.r, c.g, c.b}) < 0.94f ? 1 : 0;
        }
        // Nine tenths in whole numbers: a stroke of 920 pixels needs more than 828 painted, the
        // 200 pixels of Hearts more than 180.
        EXPECT_GT(painted, (stroke.x1 - stroke.x0) * 9 / 10) << stroke.pattern;
    }
}

}  // namespace
