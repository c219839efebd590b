#include <gtest/gtest.h>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

namespace {

namespace fs = std::filesystem;

// The whole program against nginx serving the sample content: a coloured page is kept, its tile
// shows it, before and after a restart, and Done shows the finish screen.
class SavingVisitTest : public testsupport::ScriptRunTest {
protected:
    static int Yellow(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(At(shot, x, y), engine::Color::FromHex(0xFFD600)) ? 1 : 0;
        return n;
    }
};

TEST_F(SavingVisitTest, AColoredPageShowsOnItsTileAfterARestartAndOpensWithItsPicture) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    auto served = testsupport::SampleSiteServer(folder / "site");
    testsupport::NginxServer& content = *served;
    ASSERT_TRUE(content.Start()) << content.LastError();
    const std::vector<std::string> options = {"--virtual-clock", "--content-origin", content.Origin()};

    ASSERT_EQ(Run(WriteScript("saving-visit.txt"), "Splash", options), 0);
    ASSERT_EQ(Run(WriteScript("saving-return.txt"), "Splash", options), 0);

    auto before = Shot("before.png"), colored = Shot("coloured.png"), home = Shot("home.png");
    auto restarted = Shot("restarted.png"), reopened = Shot("reopened.png"), finish = Shot("finish.png");
    ASSERT_TRUE(before && colored && home && restarted && reopened && finish);
    // The picture and its icon are in the image folder.
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder / "data" / "Save" / "Image"))
        pictures += entry.path().extension() == ".jpg" ? 1 : 0;
    EXPECT_EQ(pictures, 2);

    // The whole screen's yellow outside the page is none; the tile gains it once coloured.
    const int untouched = Yellow(*before, 0, 0, 1920, 1080);
    EXPECT_GT(Yellow(*colored, 0, 0, 1920, 1080), 20000) << "the fills";
    EXPECT_GT(Yellow(*home, 0, 0, 1920, 1080), untouched + 2000) << "the tile shows the coloured icon";
    EXPECT_GT(Yellow(*restarted, 0, 0, 1920, 1080), untouched + 2000) << "also after a restart";
    EXPECT_TRUE(Near(At(*reopened, 874, 844), engine::Color::FromHex(0xFFD600))) << "the belly is still filled";
    EXPECT_TRUE(Near(At(*reopened, 500, 900), engine::Color::FromHex(0xFFD600))) << "and the ball";
}

}  // namespace
