#include <gtest/gtest.h>

#include <optional>

#include "app/colouring/ColoringScreenFixture.hpp"
#include "app/localization/LanguageLayout.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/TextLanguage.hpp"
#include "engine/ui/LayoutDirection.hpp"
#include "engine/ui/RectTransform.hpp"

namespace {

class MirroredColoringScreenTest : public testsupport::ColoringScreenTest {
protected:
    ~MirroredColoringScreenTest() override { wobblo::ApplyLanguage("English"); }
    engine::Rect Place(const std::string& name) {
        return Object(name)->GetComponent<engine::RectTransform>()->GetWorldRect();
    }
};

// In Arabic the tools stand on the right and the colours on the left; the page keeps its sides,
// so a stroke lands where the finger is on the picture.
TEST_F(MirroredColoringScreenTest, ArabicSwapsTheColumnsAndKeepsThePage) {
    struct Case {
        const char* language;
        const char* code;
        bool toolsOnTheRight;
    };
    const Case cases[] = {{"English", "en", false}, {"العربية", "ar", true}, {"日本語", "ja", false}};
    std::optional<engine::Rect> englishPage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        wobblo::ApplyLanguage(c.language);
        EXPECT_EQ(engine::TextLanguage::Current(), c.code);
        Open(std::make_shared<testsupport::SquarePage>());
        const float middle = engine::Screen::Width() / 2.0f;
        const engine::Rect tools = Place("ToolColumn"), colors = Place("RightPanel");
        EXPECT_EQ(tools.Center().x > middle, c.toolsOnTheRight);
        EXPECT_EQ(colors.Center().x < middle, c.toolsOnTheRight);
        EXPECT_EQ(tools.Center().x > colors.Center().x, c.toolsOnTheRight);

        // The page is as big as in English, at the mirrored place.
        const engine::Rect painting = Place("Page");
        if (!englishPage) englishPage = painting;
        EXPECT_NEAR(painting.width, englishPage->width, 1);
        EXPECT_NEAR(painting.height, englishPage->height, 1);
        EXPECT_NEAR(painting.Center().x, c.toolsOnTheRight ? engine::Screen::Width() - englishPage->Center().x : englishPage->Center().x, 1);

        // A touch near the page's left edge reaches the page's left, in every direction.
        const engine::Rect page = Place("Page");
        const engine::Vector2 onPage = canvas->ScreenToPage({page.x + page.width * 0.1f, page.Center().y});
        const engine::Vector2 size = kit::KitState::selectedPage->GetSize();
        EXPECT_LT(onPage.x, size.x * 0.3f);
    }
}

}  // namespace
