/*
 * Opens the selfie page with a fake camera in place of a real one and checks how its picture and
 * the painting lie over each other. The camera shows wherever the paint texture is transparent, so
 * the tests read alpha values: 0 lets the camera through and 255 covers it. The fake is given to
 * the screen through a static factory, which has to be set before the page opens. Without a camera
 * a notice takes its place and the page can still be painted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/colouring/CameraFrameSource.hpp"
#include "app/colouring/ColoringScreenFixture.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {
namespace {

// Hands out a green picture every frame, or has no camera at all.
class FakeCamera : public CameraFrameSource {
public:
    explicit FakeCamera(bool present, int* frames) : _present(present), _frames(frames) {}
    bool Open() override { return _present; }
    std::shared_ptr<engine::Texture> NextFrame() override {
        // The counter lives in the test, because the fake itself is handed over to whoever calls
        // the factory.
        ++*_frames;
        auto frame = std::make_shared<engine::Texture>(64, 48, "fake camera");
        frame->Fill(engine::Color(0, 1, 0, 1));
        return frame;
    }

private:
    bool _present;
    int* _frames;
};

class SelfieCameraTest : public testsupport::ColoringScreenTest {
protected:
    // The factory is static and holds a pointer to this test, so it must not outlive it.
    ~SelfieCameraTest() override { CameraFrameSource::Factory = nullptr; }

    void OpenSelfie(bool camera) {
        CameraFrameSource::Factory = [this, camera] { return std::make_unique<FakeCamera>(camera, &frames); };
        // A mask with a face hole in the middle, as a selfie page's outline is.
        auto mask = std::make_shared<engine::Texture>(1024, 576);
        mask->Fill(engine::Color::White());
        // The hole is 200 by 200 around the middle of the page, (512, 288): x runs from 412 to 611
        // and y from 188 to 387.
        for (int y = 188; y < 388; ++y)
            for (int x = 412; x < 612; ++x) mask->SetPixel(x, y, engine::Color(0, 0, 0, 0));
        auto page = std::make_shared<kit::BlankPageConfig>();
        page->SetStartImageTexture(mask);
        Open(page, false, true, "SelfieCamera");
    }
    int Alpha(int x, int y) { return canvas->PaintTexture()->PixelAt(x, y)[3]; }
    engine::RawImage* Camera() { return Object("CameraPicture")->GetComponent<engine::RawImage>(); }

    int frames = 0;
};

// The stroke crosses the hole's middle, which goes from alpha 0 to 255 and back to 0 with the
// eraser. The 4:3 frame keeps its full width on the 16:9 page and (4/3) / (16/9) = 0.75 of its
// height.
TEST_F(SelfieCameraTest, TheCameraShowsThroughTheMaskUntilPaintedAndTheEraserBringsItBack) {
    OpenSelfie(true);
    EXPECT_GT(frames, 10);
    EXPECT_TRUE(Camera()->GetSceneObject().IsActiveInHierarchy());
    ASSERT_TRUE(Camera()->texture);
    EXPECT_EQ(Camera()->texture->GetName(), "fake camera");
    EXPECT_FALSE(Object("NoCameraNotice")->IsActiveSelf());
    // The 4:3 picture is cut to the 16:9 page, not squeezed.
    EXPECT_NEAR(Camera()->uvRect.height, (4.0f / 3) / (16.0f / 9), 0.01f);

    EXPECT_EQ(Alpha(512, 288), 0) << "the face hole";
    EXPECT_EQ(Alpha(100, 100), 255) << "the mask";
    Stroke({450, 288}, {580, 288});
    EXPECT_EQ(Alpha(512, 288), 255) << "face paint";
    TapTool("EraserTool");
    EXPECT_EQ(Brush(), "AdvancedEraser");
    Stroke({450, 288}, {580, 288});
    EXPECT_EQ(Alpha(512, 288), 0) << "the camera shows again";
}

TEST_F(SelfieCameraTest, WithoutACameraAFriendlyNoticeShowsAndThePageIsStillPaintable) {
    OpenSelfie(false);
    // A camera that does not open is not asked for a single frame.
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(Camera()->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(Object("NoCameraNotice")->IsActiveInHierarchy());
    EXPECT_EQ(Object("NoCameraNotice")->Find("Text")->GetComponent<engine::Text>()->GetText(),
              "No camera here, so let's colour on paper!");
    EXPECT_FALSE(Object("BucketTool")->IsActiveInHierarchy()) << "the page has no lines to fill between";
    // A copy of all pixels, since the texture itself changes with the stroke; any difference
    // afterwards proves that paint arrived.
    const std::vector<std::uint8_t> before = canvas->PaintTexture()->Pixels();
    Stroke({100, 100}, {300, 100});
    EXPECT_NE(canvas->PaintTexture()->Pixels(), before);
}

}  // namespace
}  // namespace wobblo
