/*
 * Registers two templates, one for the tagged particle effects and one for the finish screen, and
 * offers the looping tool sparkle to other scene code. Every effect starts in AddEmitter, which
 * makes a centred particle object that ignores taps, and is then tuned field by field by its
 * caller. The twinkle sprite and the party colours are made once and shared. The finish builder
 * adds its parts from back to front, since later siblings draw over earlier ones, and hands the
 * references to FinishUI at the end. Its positions are worked out against each other, so moving
 * one part usually means moving its neighbours.
 */
#include <algorithm>
#include <cmath>

#include "app/colouring/FinishUI.hpp"
#include "app/scenes/ReplayButtons.hpp"
#include "app/core/ComponentExtensions.hpp"
#include "app/colouring/ParticleManager.hpp"
#include "app/scenes/ColoringWidgets.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::Color;
using engine::SceneObject;

namespace {

// One list for the popper and the falling confetti, so that both use the same colours; it is built
// on first use and returned by reference.
const std::vector<Color>& Party() {
    static const std::vector<Color> colors{Palette::Coral, Palette::Sun,   Palette::Grass, Palette::Sky,
                                            Palette::Grape, Palette::Orange, Color::FromHex(0xEC407A)};
    return colors;
}

// A white four-pointed twinkle (an astroid with a soft rim), tinted by each particle's colour.
std::shared_ptr<engine::Sprite> Twinkle() {
    // The lambda runs on the first call only; later emitters share the same sprite and texture, so
    // a change to its pixels would show in all of them.
    static std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int size = 64;
        auto texture = std::make_shared<engine::Texture>(size, size, "Twinkle");
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance of the pixel's centre from the middle, as 0 to 1 of the half size. The
                // half pixel keeps both sides equal: columns 31 and 32 both give 0.0156, columns 0
                // and 63 both give 0.984.
                const float dx = std::abs((x + 0.5f) / (size / 2.0f) - 1);
                const float dy = std::abs((y + 0.5f) / (size / 2.0f) - 1);
                // The outline lies where the sum is 1: on an axis that is at distance 1, but on
                // the diagonal already at 0.25 each way, which pinches the sides in and leaves
                // four points.
                const float shape = std::sqrt(dx) + std::sqrt(dy);
                // The factor 8 sets the soft rim: alpha is full up to a shape of 0.875 and falls
                // to zero at 1. At dx = dy = 0.234 the shape is 0.968 and alpha about 0.25.
                const float alpha = std::clamp((1 - shape) * 8, 0.0f, 1.0f);
                std::uint8_t* p = texture->PixelAt(x, y);
                // The colour is white even where the pixel is transparent; only alpha draws the
                // shape, so a particle's tint comes out unchanged.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(alpha * 255);
            }
        // The pixels were written straight through a pointer, so the texture is told of the change
        // once, after the last of them.
        texture->MarkChanged();
        return ComponentExtensions::GetSprite(texture);
    }();
    return sprite;
}

// Sizes the object's rectangle only; where particles are born is set through emitBox by the
// callers that need an area. Taps pass through, so an effect never blocks a button beneath it.
engine::ParticleSystem* AddEmitter(SceneObject* parent, const std::string& name, engine::Vector2 size) {
    SceneObject* object = AddUiObject(parent, name);
    Centre(object, {0, 0}, size);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->raycastTarget = false;
    return system;
}

// A ring of little stars thrown out from a tap.
void ClickSparkle(SceneObject& root) {
    root.AddComponent<engine::RectTransform>();
    engine::ParticleSystem* sparks = AddEmitter(&root, "Sparks", {10, 10});
    // All ten stars leave together at time 0, and no rate is set, so the short duration has
    // nothing more to spread out.
    sparks->bursts = {{0, 10}};
    sparks->duration = 0.1f;
    sparks->startLifetime = {0.45f, 0.7f};
    sparks->startSpeed = {120, 240};
    sparks->startSize = {22, 34};
    sparks->gravity = {0, -260};
    sparks->endSizeFactor = 0.4f;
    sparks->endTint = {1, 1, 1, 0.2f};
    sparks->startColors = {Palette::Sun, Palette::Orange, Palette::Coral, Palette::Sky, Palette::Grape};
    sparks->sprite = Twinkle();
}

// A party popper: paper bits thrown up from the point, falling back.
void ConfettiPopper(SceneObject& root) {
    root.AddComponent<engine::RectTransform>();
    engine::ParticleSystem* bits = AddEmitter(&root, "Bits", {10, 10});
    bits->bursts = {{0, 70}};
    bits->duration = 0.1f;
    // 90 points up and 270, used by the falling confetti, points down; the spread opens a fan
    // around that direction.
    bits->direction = 90;
    bits->spread = 110;
    bits->startLifetime = {1.2f, 1.8f};
    bits->startSpeed = {250, 450};
    bits->startSize = {8, 14};
    // A bit thrown straight up at 420 stops rising after one second, 210 units up. Lifetimes of
    // 1.2 to 1.8 seconds therefore leave time to see it fall back.
    bits->gravity = {0, -420};
    bits->endTint = {1, 1, 1, 0.5f};
    bits->startColors = Party();
}

// Paper bits that burst from the top and flutter down over the whole screen, for a few seconds.
void Confetti(SceneObject* parent) {
    engine::ParticleSystem* confetti = AddEmitter(parent, "ConfettiEmitter", {1920, 10});
    // AddEmitter centred the object; this lifts it 560 above the middle so that the bits come in
    // from the top.
    confetti->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, 560};
    confetti->bursts = {{0, 80}};
    confetti->rateOverTime = 40;
    confetti->duration = 4;
    confetti->emitBox = {1900, 10};
    confetti->direction = 270;
    confetti->spread = 50;
    confetti->startLifetime = {2.5f, 3.5f};
    confetti->startSpeed = {150, 380};
    confetti->startSize = {16, 30};
    confetti->gravity = {0, -120};
    confetti->endTint = {1, 1, 1, 0.6f};
    confetti->startColors = Party();
    // One run of 4 seconds emits about 80 + 40 * 4 = 240 bits, so this cap leaves ample room.
    // Raise it along with the burst, rate or duration if they grow past it.
    confetti->maxParticles = 600;
}

}  // namespace

// Returns an emitter that loops but does not play by itself: the caller has to start it, and to
// stop it again. The size given is the area in which the twinkles are born, not the size of the
// object.
engine::ParticleSystem* AddToolSparkle(SceneObject* parent, const std::string& name, engine::Vector2 size) {
    engine::ParticleSystem* sparkle = AddEmitter(parent, name, {0, 0});
    auto* rect = sparkle->GetSceneObject().GetComponent<engine::RectTransform>();
    rect->sizeDelta = {0, 0};
    sparkle->playOnEnable = false;
    sparkle->looping = true;
    sparkle->duration = 1;
    // With lifetimes of at most one second, about 20 twinkles at the most are alive at once.
    sparkle->rateOverTime = 20;
    sparkle->emitBox = size;
    sparkle->direction = 90;
    sparkle->spread = 120;
    sparkle->startLifetime = {0.6f, 1.0f};
    sparkle->startSpeed = {10, 40};
    sparkle->startSize = {18, 30};
    sparkle->endSizeFactor = 0.2f;
    sparkle->startColors = {Palette::Sun, Palette::White};
    sparkle->sprite = Twinkle();
    return sparkle;
}

// The effects by tag, drawn above every screen but the messages, and the sparkle that follows a
// finger on the screen.
void RegisterParticleManagerTemplate() {
    engine::Resources::Register("ParticleManager", engine::Template("ParticleManager", [](SceneObject& root) {
        MakeCanvas(root, 950);
        auto* manager = root.AddComponent<ParticleManager>();
        // The strings are the tags of the effects. Each entry holds a template rather than a live
        // emitter, so its builder must set up a complete root of its own, RectTransform included.
        manager->Particles.push_back({"click", engine::Template("ClickSparkle", ClickSparkle)});
        manager->Particles.push_back({"confetti", engine::Template("ConfettiPopper", ConfettiPopper)});
        // Unlike the tagged effects this is a single live emitter under the manager's root. It
        // loops without playing on enable, and the UICamera below gets its object.
        engine::ParticleSystem* trail = AddEmitter(&root, "FingerSparkle", {10, 10});
        trail->playOnEnable = false;
        trail->looping = true;
        trail->rateOverTime = 30;
        trail->spread = 360;
        trail->startLifetime = {0.3f, 0.5f};
        trail->startSpeed = {20, 60};
        trail->startSize = {8, 14};
        trail->endSizeFactor = 0.2f;
        trail->startColors = {Palette::White, Palette::Sun};
        trail->sprite = Twinkle();
        auto* follower = root.AddComponent<UICamera>();
        follower->SparkleTransform = &trail->GetSceneObject();
    }));
}

// The replay of the finished picture over the child's picture in its frame, with its buttons either
// side of OK on the card's bottom row.
static void AddFinishReplay(SceneObject& root) {
    SceneObject* area = AddUiObject(&root, "ReplayArea");
    // The same centre and size as the picture inside PictureFrame, so the replay covers the
    // child's picture exactly and leaves the white border visible.
    Centre(area, {0, -110}, {440, 330});
    // Buttons 290 wide at x = 335 reach from 190 to 480. OK ends at 170 and the card at 550, so
    // there are 20 units between the buttons and they stay on the card.
    AddReplayControls(&root, area, {-335, -385}, {335, -385}, {290, 130});
}

// The finish screen: a dimmed screen with balloons around a cream card that holds the child's
// picture, a ribbon banner above it, three stars (the ones not earned as outlines) and OK. The
// card's bottom row has room beside OK for more buttons.
void RegisterFinishTemplate() {
    engine::Resources::Register("FinishUI/FinishUI", engine::Template("FinishUI", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        engine::Image* dim = AddBox(&root, "Dim", Palette::Dim, 0);
        Stretch(&dim->GetSceneObject());
        auto* panelGroup = root.AddComponent<engine::CanvasGroup>();

        // Balloons in the free space left and right of the card, never over its edge.
        SceneObject* decor = AddUiObject(&root, "Decor");
        Stretch(decor);
        std::vector<engine::Ref<engine::Image>> decorImages;
        // The inner pair sits at 720 with a radius of 115, so it ends at 605, clear of the card's
        // edge at 550.
        const std::pair<engine::Vector2, const char*> balloons[] = {
            {{-790, 260}, "BalloonCoral"}, {{-720, -20}, "BalloonSky"}, {{-800, -300}, "BalloonSun"},
            {{790, 260}, "BalloonGrape"},  {{720, -20}, "BalloonGrass"}, {{800, -300}, "BalloonOrange"}};
        for (const auto& [where, art] : balloons) {
            engine::Image* balloon = AddDisc(decor, "Balloon", Palette::White, 230);
            // Without the art the plain white disc stays, so a missing picture does not leave a
            // hole.
            if (auto sprite = ToolArt("decor", art)) balloon->sprite = sprite;
            balloon->preserveAspect = true;
            balloon->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = where;
            balloon->raycastTarget = false;
            decorImages.emplace_back(balloon);
        }

        engine::Image* card = AddBox(&root, "Card", Palette::Cream, Metrics::BoxRadius);
        Centre(&card->GetSceneObject(), {0, -110}, {1100, 720});
        // The child's picture in a white frame, in the middle of the card.
        engine::Image* frame = AddBox(&root, "PictureFrame", Palette::White, 24);
        // 480 by 370 around a picture of 440 by 330 leaves a white border of 20 on every side.
        Centre(&frame->GetSceneObject(), {0, -110}, {480, 370});
        frame->raycastTarget = false;
        SceneObject* paintObject = AddUiObject(&frame->GetSceneObject(), "Paint");
        Centre(paintObject, {0, 0}, {440, 330});
        auto* paint = paintObject->AddComponent<engine::RawImage>();
        paint->raycastTarget = false;
        // Added after the paint and with the same rectangle, so the line art lies over the colours
        // and lines up with them.
        SceneObject* linesObject = AddUiObject(&frame->GetSceneObject(), "Lines");
        Centre(linesObject, {0, 0}, {440, 330});
        auto* lines = linesObject->AddComponent<engine::RawImage>();
        lines->raycastTarget = false;
        // Neither image has a texture yet, so the frame stays hidden until there is a picture to
        // show.
        frame->GetSceneObject().SetActive(false);

        SceneObject* bannerObject = AddUiObject(&root, "FinishBanner");
        // The banner's lower edge, 335 - 85 = 250, meets the card's top edge, -110 + 360 = 250.
        Centre(bannerObject, {0, 335}, {1000, 170});
        auto* banner = bannerObject->AddComponent<engine::CanvasGroup>();
        engine::Image* ribbon = AddBox(bannerObject, "Ribbon", Palette::Coral, 60);
        Stretch(&ribbon->GetSceneObject());
        engine::Text* title = AddLabel(bannerObject, "Title", "Well done!", Metrics::TitleText, Palette::White);
        title->bold = true;
        Stretch(&title->GetSceneObject(), 20);

        SceneObject* stars = AddUiObject(&root, "Stars");
        Centre(stars, {0, 160}, {700, 190});
        std::vector<engine::Ref<engine::Image>> starImages;
        std::vector<engine::Ref<engine::Image>> starOutlines;
        const auto starArt = ToolArt("stamps", "Star");
        const auto outlineArt = ToolArt("decor", "StarOutline");
        for (int i = 0; i < 3; ++i) {
            const float size = i == 1 ? 190.0f : 150.0f;
            // The vertical offsets put all three stars on one base line: 10 - 95 and -10 - 75 are
            // both -85. With the row at 160 that is y = 75, the top edge of the picture frame.
            const engine::Vector2 where{(i - 1) * 220.0f, i == 1 ? 10.0f : -10.0f};
            // Outline and star share place and size, and the outline is added first, so a shown
            // star covers its outline and a hidden one uncovers it.
            engine::Image* outline = AddDisc(stars, "StarOutline" + std::to_string(i + 1), Color::FromHex(0xC9B79C), size);
            if (outlineArt) outline->sprite = outlineArt;
            outline->preserveAspect = true;
            outline->raycastTarget = false;
            outline->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = where;
            starOutlines.emplace_back(outline);
            engine::Image* star = AddDisc(stars, "Star" + std::to_string(i + 1), Palette::Sun, size);
            if (starArt) star->sprite = starArt;
            // A white tint lets the star art keep its own colours.
            star->color = Palette::White;
            star->preserveAspect = true;
            star->raycastTarget = false;
            star->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = where;
            starImages.emplace_back(star);
        }

        // Added after the card and stars but before the buttons, so the paper falls in front of
        // the picture and behind OK.
        SceneObject* confetti = AddUiObject(&root, "Confetti");
        Stretch(confetti);
        Confetti(confetti);

        engine::Button* ok = AddButton(&root, "OkButton", Tagged("OK"), Palette::Grass, {340, 130});
        ok->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, -385};
        // A group of its own lets the button be faded apart from the panel's group on the root.
        ok->GetSceneObject().AddComponent<engine::CanvasGroup>();
        AddFinishReplay(root);

        auto* finish = root.AddComponent<FinishUI>();
        finish->isActiveOnStart = false;
        finish->PanelCanvasGroup = panelGroup;
        finish->OkButton = ok;
        finish->StarImages = starImages;
        finish->StarOutlines = starOutlines;
        finish->DecorImages = decorImages;
        finish->FinishBanner = banner;
        finish->BannerTitle = title;
        finish->PicturePaint = paint;
        finish->PictureLines = lines;
        // Must stay equal to the size of Paint, Lines and the replay area.
        finish->PictureFrame = {440, 330};
        // This is the object that holds the emitter, not the particle system itself.
        finish->Effect = confetti;
    }));
}

}  // namespace wobblo::scenes
