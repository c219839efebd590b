#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

namespace {

// The whole program on its bundled sample content: the server's port differs from one start to
// the next (a port of 0 picks any free one), and with it every address in the documents. What the
// child coloured is named by the addresses' paths, so it is still found.
class ContentOriginMoveTest : public testsupport::ScriptRunTest {
protected:
    static int Yellow(const engine::Texture& shot) {
        int n = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) n += Near(At(shot, x, y), engine::Color::FromHex(0xFFD600)) ? 1 : 0;
        return n;
    }
    std::vector<std::string> OnPort(int port) {
        return {"--virtual-clock", "--set", "sample_content_port=" + std::to_string(port)};
    }
};

TEST_F(ContentOriginMoveTest, AColoredPageIsInMyPicturesAndOnItsTileAfterTheServerMoved) {
    const int first = testsupport::FreeLoopbackPort();
    int second = testsupport::FreeLoopbackPort();
    while (second == first) second = testsupport::FreeLoopbackPort();

    ASSERT_EQ(Run(WriteScript("saving-visit.txt"), "Splash", OnPort(first)), 0);
    ASSERT_EQ(Run(WriteScript("my-pictures-moved.txt"), "Splash", OnPort(second)), 0);

    auto before = Shot("before.png"), tile = Shot("moved-tile.png");
    ASSERT_TRUE(before && tile && Shot("moved-pictures.png"));
    EXPECT_GT(Yellow(*tile), Yellow(*before) + 2000) << "the tile shows the coloured icon";
}

}  // namespace
