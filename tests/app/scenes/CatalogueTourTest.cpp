#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

namespace fs = std::filesystem;

// The whole program on the bundled sample content, served by its own loopback server.
class CatalogueTourTest : public testsupport::ScriptRunTest {
protected:
    // A copy of the sample content whose upload dates are moved as if it had been drawn today:
    // the newest page is a day old and the others keep their distance from it.
    fs::path FreshSampleContent() {
        const fs::path root = folder / "site";
        fs::create_directories(root);
        fs::copy(WOBBLO_SAMPLE_CONTENT, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path catalogue = root / "zp/coloring/JSONs/ColoringBook.json";
        std::ifstream in(catalogue);
        std::stringstream text;
        text << in.rdbuf();
        const std::string json = text.str();

        const std::regex date(R"re("UploadDate": "(\d+)")re");
        long long newest = 0;
        for (std::sregex_iterator it(json.begin(), json.end(), date), end; it != end; ++it)
            newest = std::max(newest, std::stoll((*it)[1]));
        const long long now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        const long long shift = now - 86400 - newest;

        std::string moved;
        auto last = json.cbegin();
        for (std::sregex_iterator it(json.begin(), json.end(), date), end; it != end; ++it) {
            moved.append(last, (*it)[0].first);
            moved += "\"UploadDate\": \"" + std::to_string(std::stoll((*it)[1]) + shift) + "\"";
            last = (*it)[0].second;
        }
        moved.append(last, json.cend());
        std::ofstream(catalogue, std::ios::trunc) << moved;
        return root;
    }
};

TEST_F(CatalogueTourTest, ACategoryAFavouriteTheFiltersAndASearchShowTheirPages) {
    const fs::path site = FreshSampleContent();
    // The script checks which titles each view shows; its last line is the search for "ocea".
    ASSERT_EQ(Run(WriteScript("catalogue-tour.txt"), "Splash",
                  {"--virtual-clock", "--set", "sample_content_dir=" + site.string(), "--set", "sample_content_port=0"}),
              0);

    // Kitty Cat's heart: an outline on white before the tap, filled coral after it.
    auto before = Shot("animals.png");
    auto after = Shot("favourite.png");
    ASSERT_TRUE(before && after);
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);
    EXPECT_TRUE(Near(At(*before, 844, 530), engine::Color::White()));
    EXPECT_TRUE(Near(At(*after, 844, 530), coral));
}

}  // namespace
