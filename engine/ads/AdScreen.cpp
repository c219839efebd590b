/*
 * Builds the scene objects that show one loaded advertisement and runs them until it closes. Open
 * lays out a banner or a full-screen view. For the latter, Update then advances a clock that
 * reveals the close button, turns a video's frames and may end it. The close button and the back
 * key go through RequestClose to Finish, which reports to the unit once, while Dismiss ends the
 * screen silently. The cover count and the frame of the last closing are static, shared by every
 * screen.
 */
#include "engine/ads/AdScreen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

// The library's own colours: a light sky behind the creative, a sunny close button with a dark
// cross that stands out on any picture.
constexpr Color kBackdrop = Color::FromHex(0xD7F1FF);
constexpr Color kCloseFace = Color::FromHex(0xFFD54F);
constexpr Color kInk = Color::FromHex(0x3A2E4D);
constexpr Color kTrack = Color::FromHex(0xFFFFFF);
constexpr Color kFill = Color::FromHex(0x6CCB5F);
// The playing time of a video whose creative gives none.
constexpr float kVideoSeconds = 10;

// Equal anchors pin the rect to a point and `size` is its whole size. Anchors spread from 0 to 1
// stretch it with its parent, so a size of zero fills the parent.
SceneObject* AddRect(SceneObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                     Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// The largest size of the picture's shape that fits in `box`.
Vector2 Fit(float width, float height, Vector2 box) {
    // A picture without area has no shape to keep and would divide by zero below.
    if (width <= 0 || height <= 0) return box;
    // The smaller ratio keeps both sides inside: 800x600 in a box of 1640x940 scales by min(2.05,
    // 1.567) and becomes about 1253x940. Small pictures are enlarged too.
    const float scale = std::min(box.x / width, box.y / height);
    return {width * scale, height * scale};
}

}  // namespace

// The creative must have a picture and at least one frame, since the builders read the picture's
// size and divide by the frames. The root stays inactive until fields and children are in place.
AdScreen* AdScreen::Open(AdUnit& unit, AdCreative creative) {
    SceneObject* root = SceneObject::Create(std::string("AdScreen ") + unit.network.name + " " + AdUnit::FormatName(unit.format));
    root->SetActive(false);
    KeepAcrossScenes(root);
    auto* screen = root->AddComponent<AdScreen>();
    screen->_unit = &unit;
    screen->_format = unit.format;
    screen->_creative = std::move(creative);
    // Both flags are copied, so changing them on the unit later does not affect a screen that is
    // already up.
    screen->_closeAtEnd = unit.closeAtEnd;
    screen->_backKeyCloses = unit.backKeyCloses;
    // Progress divides by this length, so it must be above zero for a video.
    if (screen->_format == AdFormat::RewardedVideo && screen->_creative.seconds <= 0) screen->_creative.seconds = kVideoSeconds;
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = unit.format == AdFormat::Banner ? BannerSortingOrder : FullScreenSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    if (unit.format == AdFormat::Banner) {
        screen->BuildBanner();
    } else {
        screen->BuildFullScreen();
    }
    root->SetActive(true);
    return screen;
}

void AdScreen::AddCreative(SceneObject* object) {
    auto* picture = object->AddComponent<RawImage>();
    picture->texture = _creative.picture;
    _picture = picture;
    auto* tap = object->AddComponent<Button>();
    tap->targetGraphic = picture;
    // Without a transition the picture keeps its own look while it is pressed.
    tap->transition = Selectable::Transition::None;
    Ref<AdScreen> self(this);
    tap->onClick.AddListener([self] {
        if (self) self->OnCreativeTapped();
    });
}

void AdScreen::BuildFullScreen() {
    SceneObject* root = &GetSceneObject();
    // The backdrop takes every tap, so nothing behind the advertisement reacts.
    auto* backdrop = AddRect(root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    backdrop->color = kBackdrop;

    const bool video = _format == AdFormat::RewardedVideo;
    // A video's frames lie side by side, so the shape to fit is one frame's: a strip 4096 wide
    // with 8 frames gives 512.
    const float frameWidth = static_cast<float>(_creative.picture->GetWidth()) / _creative.frames;
    // The smaller box and the shift of 50 make room for the progress bar. At a canvas height of
    // 1080 the picture's box ends 540 + 50 - 410 = 180 above the bottom, and the bar reaches from
    // 48 to 92.
    const Vector2 box = video ? Vector2{1640, 820} : Vector2{1640, 940};
    SceneObject* pictureObject =
        AddRect(root, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, video ? 50.0f : 0.0f},
                Fit(frameWidth, static_cast<float>(_creative.picture->GetHeight()), box));
    AddCreative(pictureObject);
    Ref<AdScreen> self(this);
    // Until the first Update the whole strip would show otherwise. An interstitial stays on this
    // frame.
    ShowFrame(0);

    if (video) {
        auto* track = AddRect(root, "Progress", {0.5f, 0}, {0.5f, 0}, {0, 70}, {1200, 44})->AddComponent<Image>();
        track->sprite = Shapes::RoundedRect(22);
        track->type = Image::Type::Sliced;
        track->color = kTrack;
        track->raycastTarget = false;
        // Anchored and pivoted at the track's left edge, so the width that Update sets grows to
        // the right from zero.
        SceneObject* fill = AddRect(&track->GetSceneObject(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
        auto* fillImage = fill->AddComponent<Image>();
        fillImage->sprite = Shapes::RoundedRect(22);
        fillImage->type = Image::Type::Sliced;
        fillImage->color = kFill;
        fillImage->raycastTarget = false;
        _progressFill = fill->GetComponent<RectTransform>();
    }

    SceneObject* close = AddRect(root, "AdCloseButton", {1, 1}, {1, 1}, {-40, -40}, {150, 150}, {1, 1});
    auto* face = close->AddComponent<Image>();
    face->sprite = Shapes::Circle(150, 8, Color::White());
    face->color = kCloseFace;
    auto* cross = AddRect(close, "Cross", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
    cross->SetText("X");
    cross->fontSize = 84;
    cross->bold = true;
    cross->color = kInk;
    cross->raycastTarget = false;
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = face;
    button->onClick.AddListener([self] {
        if (self) self->RequestClose();
    });
    // Update reveals it after the delay. RequestClose refuses while it is hidden, so the back key
    // has to wait as well.
    close->SetActive(false);
    _closeButton = close;
}

void AdScreen::BuildBanner() {
    // A 320x50 picture scales by min(4.375, 3.4) to 1088x170.
    const Vector2 size = Fit(static_cast<float>(_creative.picture->GetWidth()),
                             static_cast<float>(_creative.picture->GetHeight()), {1400, 170});
    SceneObject* strip = AddRect(&GetSceneObject(), "AdBanner", {0.5f, 0}, {0.5f, 0}, {0, 0}, size, {0.5f, 0});
    AddCreative(strip);
    _strip = strip->GetComponent<RectTransform>();
}

void AdScreen::Cover() {
    // A cover never outlives its engine (tests boot many).
    static const bool resets = [] {
        // The static's initialiser runs on the first cover alone, so the handler is registered
        // once.
        Engine::OnEngineReset([] { _covers = 0; });
        return true;
    }();
    (void)resets;
    ++_covers;
}

// Stopping at zero matters when a reset has already cleared the count: at -1, the next Cover would
// leave 0 and cover nothing.
void AdScreen::Uncover() { _covers = std::max(0, _covers - 1); }

bool AdScreen::TakesTheBackKey() {
    if (!Engine::HasCurrent() || IsCovered()) return false;
    // Finish has already set _done by now, so the loop below would miss the screen that this very
    // press closed.
    if (_closedInFrame == Time::FrameCount()) return true;
    for (AdScreen* screen : Engine::Current().FindObjectsByType<AdScreen>())
        if (screen->_format != AdFormat::Banner && !screen->_done) return true;
    return false;
}

void AdScreen::PlaceBanner(AdBannerPosition position) {
    if (!_strip) return;
    const bool top = position == AdBannerPosition::Top;
    // Anchor and pivot move together, so the strip's own edge lies on the screen's edge without an
    // offset.
    _strip->anchorMin = _strip->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    _strip->pivot = {0.5f, top ? 1.0f : 0.0f};
}

void AdScreen::ShowFrame(int frame) {
    if (!_picture) return;
    // With 8 frames, frame 3 starts at 0.375 of the texture's width and is 0.125 wide.
    const float share = 1.0f / static_cast<float>(_creative.frames);
    _picture->uvRect = Rect{share * static_cast<float>(frame), 0, share, 1};
}

bool AdScreen::IsCloseButtonShown() const { return _closeButton && _closeButton->IsActiveSelf(); }

float AdScreen::Progress() const {
    if (_format != AdFormat::RewardedVideo) return 1;
    // Time runs on past the end while a finished video waits for its close button, hence the
    // clamp.
    return std::clamp(_elapsed / _creative.seconds, 0.0f, 1.0f);
}

void AdScreen::Update() {
    if (_done || _format == AdFormat::Banner) return;
    // Under a cover nobody watches the advertisement: it waits there, so that it cannot end and
    // close by itself behind a grown-up's gate and leave the gate over the next screen.
    if (IsCovered()) return;
    // Unscaled time keeps the advertisement going when the game's own time is slowed or stopped.
    _elapsed += Time::UnscaledDeltaTime();
    if (_closeButton && !_closeButton->IsActiveSelf() && _elapsed >= AdUnit::CloseButtonDelay) _closeButton->SetActive(true);
    if (_format == AdFormat::RewardedVideo) {
        // Eight frames a second, round and round, like a little cartoon.
        ShowFrame(static_cast<int>(_elapsed * 8) % _creative.frames);
        // 1200 is the track's width in BuildFullScreen and must change with it: 3 of 10 seconds
        // give 360.
        if (_progressFill) _progressFill->sizeDelta = {1200 * Progress(), 0};
        // This way out does not ask for the close button, so a video shorter than the button's
        // delay can still end.
        if (_closeAtEnd && _elapsed >= _creative.seconds) {
            Finish(true);
            return;
        }
    }
    if (_backKeyCloses && !IsCovered() && Input::GetKeyDown(KeyCode::Escape)) RequestClose();
}

void AdScreen::RequestClose() {
    if (_done || _format == AdFormat::Banner || !IsCloseButtonShown()) return;
    // A video closed after 6 of its 10 seconds reports false, from 10 seconds on true.
    Finish(_format != AdFormat::RewardedVideo || _elapsed >= _creative.seconds);
}

void AdScreen::Finish(bool finished) {
    if (_done) return;
    // Set before the unit hears of it, so a handler that calls back into this screen cannot close
    // it twice.
    _done = true;
    _closedInFrame = Time::FrameCount();
    // A local copy, because the screen's own members may go with its object before the unit is
    // told.
    Ref<AdUnit> unit = _unit;
    Destroy(&GetSceneObject());
    if (unit) unit->OnScreenClosed(finished);
}

void AdScreen::Dismiss() {
    // Stops updates, taps and close requests should any still arrive before the object is gone.
    _done = true;
    Destroy(&GetSceneObject());
}

void AdScreen::OnCreativeTapped() {
    if (_done || !_unit) return;
    _unit->Clicked.Invoke(_creative.link);
}

}  // namespace engine
