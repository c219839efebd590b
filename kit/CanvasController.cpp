/*
 * Shows a page, turns pointer input into brush strokes on its paint texture, and keeps the undo
 * history, the step log and saving in line with it. SetActivePage builds the state the rest works
 * on. Pointer positions become page pixels and pass through BeginStroke, MoveStroke and EndStroke;
 * undo, redo, clearing and replacing the picture end a running stroke first. A finished change
 * goes to the history, then the log, then a save request served at the end of the frame. Panning
 * and zooming touch only the camera, whose rectangle both image layers share.
 */
#include "kit/CanvasController.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/AdvancedPageConfig.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"
#include "kit/Resample.hpp"

namespace kit {

namespace {

engine::RawImage* AddLayer(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    return object->AddComponent<engine::RawImage>();
}

double Now() { return engine::Time::UnscaledTime(); }

// A texture that already has the page's size is returned itself, not copied, so writing to the
// result would alter the page's own picture. A missing texture stays null.
std::shared_ptr<engine::Texture> Fitted(const std::shared_ptr<engine::Texture>& texture, int width, int height) {
    if (!texture || (texture->GetWidth() == width && texture->GetHeight() == height)) return texture;
    return Resample(*texture, width, height);
}

}  // namespace

void CanvasController::OnCreate() {
    engine::SceneObject* pageObject = engine::SceneObject::Create("Page", &GetSceneObject());
    auto* rect = pageObject->AddComponent<engine::RectTransform>();
    // The picture is never mirrored, and a touch lands where the finger is on it.
    rect->keepsSides = true;
    _pageRect = rect;
    _paintImage = AddLayer(pageObject, "Paint");
    engine::RawImage* outline = AddLayer(pageObject, "Outline");
    // Touches land on the paint and reach this component as its parent's.
    outline->raycastTarget = false;
    _outlineImage = outline;
}

void CanvasController::Start() {
    // A page activated before Start is kept.
    if (_page) return;
    std::shared_ptr<PageConfig> chosen = KitState::selectedPage ? KitState::selectedPage : page;
    if (!chosen) {
        engine::Log::Error("the canvas has no page: none selected and none assigned");
        return;
    }
    SetActivePage(chosen);
}

void CanvasController::SetActivePage(std::shared_ptr<PageConfig> next) {
    // The running stroke must reach the old page's history and log before these are replaced
    // below.
    EndStroke();
    _page = std::move(next);
    if (!_page) return;
    const engine::Vector2 size = _page->GetSize();
    // Sizes are rounded to whole pixels and kept at 1 or more: 1023.6 becomes 1024, and 0.3
    // becomes 1 instead of an empty texture.
    const int width = std::max(1, static_cast<int>(std::lround(size.x)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y)));

    _outline.reset();
    _regions = RegionMap();
    if (auto* advanced = dynamic_cast<AdvancedPageConfig*>(_page.get())) {
        _outline = Fitted(advanced->OutlineTexture(), width, height);
        _regions = advanced->TakeRegions(width, height);
    }

    _start = std::make_shared<engine::Texture>(width, height, _page->GetName() + " start");
    if (auto image = _page->StartImageTexture()) {
        _start = Resample(*image, width, height);
        // A start picture with holes sits on white paper (or keeps them, blending towards white).
        for (std::size_t i = 3; i < _start->Pixels().size(); i += 4) {
            // i is the index of an alpha byte, so its pixel starts three bytes earlier. Adding 127
            // rounds to the nearest value: colour 100 at alpha 128 gives (12800 + 32385 + 127) /
            // 255 = 177. Alpha 0 gives white, and alpha 255 leaves the colour as it is.
            std::uint8_t* p = _start->Pixels().data() + i - 3;
            const unsigned a = p[3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
            if (!keepStartHoles) p[3] = 255;
        }
    } else {
        _start->Fill(engine::Color::White());
    }

    std::shared_ptr<engine::Texture> saved;
    if (!_page->GetName().empty() && loadSavedPicture) saved = loadSavedPicture(*_page);
    // Without a saved picture the paint gets its own copy of the start picture, because Clear
    // restores the page from _start, which must stay unpainted.
    _paint = saved ? Resample(*saved, width, height) : std::make_shared<engine::Texture>(*_start);
    _paint->SetName(_page->GetName() + " paint");
    // A start picture is already opaque here unless it keeps its holes; a saved one may not be.
    if (saved)
        for (std::size_t i = 3; i < _paint->Pixels().size(); i += 4) _paint->Pixels()[i] = 255;
    _paint->MarkChanged();

    _masks[0] = StrokeMask(width, height);
    _masks[1] = StrokeMask(width, height);
    _history = History(historyBytes);
    _history.Attach(_paint.get());
    _camera.SetPage({static_cast<float>(width), static_cast<float>(height)});
    // The log may copy the paint as its starting picture, so this waits until the pixels are
    // final.
    StartLog(saved);

    if (auto* paint = _paintImage.Get()) paint->texture = _paint;
    if (auto* outline = _outlineImage.Get()) {
        outline->texture = _outline;
        outline->GetSceneObject().SetActive(_outline != nullptr);
    }
    FitPage();
    ApplyCamera();
    onPageActivated.Invoke(*_page);
}

void CanvasController::StartLog(const std::shared_ptr<engine::Texture>& saved) {
    _strokeStep.reset();
    // RecordStep, BeginStroke, EndStroke and Snapshot test this flag before they use the log. When
    // it is off, the log is replaced by an empty one with the same byte limit, so no steps of the
    // previous page remain.
    _recording = recordSteps && _page->kind.KeepsPicture() && !_page->GetName().empty();
    if (!_recording) {
        _log = StrokeLog(_log.MaxBytes());
        return;
    }
    std::vector<StepPtr> earlier;
    // Earlier steps are loaded only together with a saved picture; without one the page starts
    // from its start picture with no steps.
    if (saved && loadSavedLog) earlier = loadSavedLog(*_page);
    std::shared_ptr<const engine::Texture> current;
    if (saved) {
        // The log keeps this picture while _paint goes on changing, so it needs a copy of its own.
        current = std::make_shared<const engine::Texture>(*_paint);
        // A picture saved before pages had logs, or whose log was lost, starts the log as it is.
        if (earlier.empty()) {
            Step base;
            base.kind = StepKind::Base;
            base.picture = current;
            earlier.push_back(std::make_shared<const Step>(std::move(base)));
        }
    }
    const auto unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    _log.Start(std::move(earlier), _paint->GetWidth(), _paint->GetHeight(), unixSeconds, Now(), std::move(current));
}

// Logs an action that has no brush or points. Call it after the paint holds the result, because
// AfterChange is given the picture as it now stands.
void CanvasController::RecordStep(StepKind kind) {
    if (!_recording) return;
    Step step;
    step.kind = kind;
    _log.Append(std::move(step), Now());
    _log.AfterChange(*_paint);
}

// Snaps the point to the log's coordinates, stores it with its time and returns the snapped point,
// so the brush paints from exactly what the log holds. When the stroke is not being logged, the
// point comes back unchanged.
engine::Vector2 CanvasController::Recorded(engine::Vector2 pagePoint) {
    if (!_strokeStep) return pagePoint;
    const engine::Vector2 snapped{StrokeLogCodec::SnapCoordinate(pagePoint.x), StrokeLogCodec::SnapCoordinate(pagePoint.y)};
    const double ms = std::max(0.0, (Now() - _strokeStart) * 1000);
    // The cap keeps the cast in range, as 4.0e9 is below the 32-bit limit of 4294967295. A point
    // 1.25 seconds into the stroke is stored as 1250.
    _strokeStep->points.push_back({snapped.x, snapped.y, static_cast<std::uint32_t>(std::min(ms, 4.0e9))});
    return snapped;
}

// Replaces the painted picture with a fitted, opaque copy of the given one and attaches the
// history to it again. It adds no log step and requests no save.
void CanvasController::SetPicture(const engine::Texture& picture) {
    EndStroke();
    if (!_paint) return;
    const std::shared_ptr<engine::Texture> fitted =
        Resample(picture, _paint->GetWidth(), _paint->GetHeight());
    // The pixels go into the existing texture, which the paint layer also holds, so the layer
    // needs no new assignment.
    _paint->Pixels() = fitted->Pixels();
    for (std::size_t i = 3; i < _paint->Pixels().size(); i += 4) _paint->Pixels()[i] = 255;
    _paint->MarkChanged();
    _history.Attach(_paint.get());
}

// Ending the stroke first commits it, so an undo in the middle of a stroke sees it as a finished
// change. An empty rectangle means that no pixels changed, and then the undo is neither logged nor
// saved.
void CanvasController::Undo() {
    EndStroke();
    const engine::RectInt changed = _history.Undo();
    if (changed.IsEmpty()) return;
    _paint->MarkChanged(changed);
    RecordStep(StepKind::Undo);
    RequestSave();
}

void CanvasController::Redo() {
    EndStroke();
    const engine::RectInt changed = _history.Redo();
    if (changed.IsEmpty()) return;
    _paint->MarkChanged(changed);
    // Steps are only appended: a redo follows the earlier undo in the log instead of removing it.
    RecordStep(StepKind::Redo);
    RequestSave();
}

void CanvasController::Clear() {
    EndStroke();
    if (!_paint) return;
    const engine::RectInt all{0, 0, _paint->GetWidth(), _paint->GetHeight()};
    // The history must hear of the change before the pixels are overwritten, while the old ones
    // can still be kept for undo.
    _history.WillChange(all);
    _paint->Pixels() = _start->Pixels();
    _paint->MarkChanged(all);
    _history.Commit();
    RecordStep(StepKind::Clear);
    // Clearing a page that was already clean still saves: the child asked for a clean page.
    RequestSave();
}

// Starts a stroke at a point in page pixels. Without a line, a brush or a paint texture no stroke
// starts, though a previous one has already been ended.
void CanvasController::BeginStroke(engine::Vector2 pagePoint) {
    EndStroke();
    LineConfig* config = line.Get();
    Brush* brush = config != nullptr ? config->GetBrush() : nullptr;
    if (brush == nullptr || !_paint) return;
    // The step takes the line's settings as they are now, so changing colour or size during the
    // stroke does not alter what is logged. Brushes that paint no pixels leave no step.
    if (_recording && brush->PaintsPixels()) {
        Step step;
        step.kind = StepKind::Stroke;
        step.brush = brush->BrushName();
        step.regionLimited = brush->regionLimited;
        ColorBytes(config->color, step.rgba);
        step.size = config->size;
        step.texture = _log.TextureId(config->texture, Now());
        _strokeStep = std::move(step);
        // Recorded measures from this time, so it must be set before the first point is stored.
        _strokeStart = Now();
        pagePoint = Recorded(pagePoint);
    }
    // Region 0 is passed on when the page has no map. The lookup uses floor because a plain cast
    // would pull points just outside the page onto it: -0.3 becomes -1, not 0.
    std::uint32_t region = 0;
    if (!_regions.IsEmpty())
        region = _regions.RegionNear(static_cast<int>(std::floor(pagePoint.x)), static_cast<int>(std::floor(pagePoint.y)),
                                     regionReach);
    _stroke.emplace(*this, *config, pagePoint, region);
    // The brush is remembered apart from the line, so moves and the release reach the brush that
    // began the stroke even if the line's brush changes meanwhile.
    _strokeBrush = brush;
    brush->OnPointerDown(*_stroke, pagePoint);
    onTouchBegan.Invoke();
}

void CanvasController::MoveStroke(engine::Vector2 pagePoint, engine::Vector2 screenDelta) {
    Brush* brush = _strokeBrush.Get();
    if (!_stroke || brush == nullptr) return;
    // The brush reads the finger's movement in screen units from the stroke, while the point it is
    // given is in page pixels.
    _stroke->screenDelta = screenDelta;
    pagePoint = Recorded(pagePoint);
    brush->OnPointerMove(*_stroke, pagePoint);
    onTouchMove.Invoke();
}

// Does nothing without a stroke, so callers need not check first. The brush gets its release at
// the stroke's last point before the stroke and its masks are cleared.
void CanvasController::EndStroke() {
    if (!_stroke) return;
    Brush* brush = _strokeBrush.Get();
    if (brush != nullptr) brush->OnPointerUp(*_stroke, _stroke->last);
    // This is read before the brush reference is cleared. A brush that vanished during the stroke
    // counts as a painting one, so its marks are still logged and saved.
    const bool paints = brush == nullptr || brush->PaintsPixels();
    _stroke.reset();
    _strokeBrush = nullptr;
    _masks[0].Reset();
    _masks[1].Reset();
    // The step is taken out even if the stroke changed nothing, so it cannot leak into a later
    // stroke.
    std::optional<Step> step = std::exchange(_strokeStep, std::nullopt);
    // The one completion step of a stroke: the history and the log first, then the save sees the
    // same picture.
    if (_history.Commit() && paints) {
        if (step && _recording) {
            // The stroke is stamped with the time its finger went down, not when it lifted.
            const double began = _strokeStart;
            _log.Append(std::move(*step), began);
            _log.AfterChange(*_paint);
        }
        RequestSave();
    }
    onTouchEnd.Invoke();
}

// Several requests within one frame lead to a single save, because _savePending stays set until
// the task has waited for the end of the frame.
void CanvasController::RequestSave() {
    if (!PageConfig::KindOf(_page.get()).KeepsPicture() || _savePending) return;
    _savePending = true;
    StartTask(SaveAtEndOfFrame());
}

engine::Task CanvasController::SaveAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    // Cleared before the handover, so a change made from within onSave can request another save.
    _savePending = false;
    if (!onSave || !_paint) co_return;
    ++_savesHandedOver;
    onSave(Snapshot());
}

// Gives the saver a copy of the paint that stays unchanged while drawing goes on. Without a paint
// texture the snapshot is empty, and its log is set only while the page is recorded.
PictureSnapshot CanvasController::Snapshot() const {
    PictureSnapshot snapshot;
    if (!_paint) return snapshot;
    // The last snapshot's pixels are reused once nobody holds them any more: copying into memory
    // already touched costs a fraction of a fresh page-sized allocation, on the main thread.
    if (_snapshotPaint && _snapshotPaint.use_count() == 1 && _snapshotPaint->GetWidth() == _paint->GetWidth() &&
        _snapshotPaint->GetHeight() == _paint->GetHeight()) {
        // Whoever let go last (the saver's worker) finished reading before we write.
        std::atomic_thread_fence(std::memory_order_acquire);
        std::copy(_paint->Pixels().begin(), _paint->Pixels().end(), _snapshotPaint->Pixels().begin());
        _snapshotPaint->SetName(_paint->GetName());
    } else {
        // Someone still holds the last copy, or its size differs, so it is left to its holders and
        // a new one takes its place here.
        _snapshotPaint = std::make_shared<engine::Texture>(*_paint);
    }
    snapshot.paint = _snapshotPaint;
    // The outline is shared without copying: a page change here puts another texture in its place
    // and does not write into this one.
    snapshot.outline = _outline;
    if (_recording) snapshot.log = std::make_shared<const StrokeLogSnapshot>(_log.Snapshot());
    if (_page) {
        snapshot.uniqueId = _page->uniqueId;
        snapshot.iconId = _page->iconId;
    }
    return snapshot;
}

// Turns a screen point into page pixels through its fractions within the page rectangle. The
// rectangle's y runs up and page rows run down, so y is flipped: a point a quarter of the height
// above the bottom gives 0.75. Fractions are not limited here, so a point outside the rectangle
// falls below 0 or above 1. A side without length gives 0.
engine::Vector2 CanvasController::ScreenToPage(engine::Vector2 screen) {
    engine::RectTransform* rect = _pageRect.Get();
    if (rect == nullptr) return screen;
    const engine::Vector2 local = rect->GetTransform().InverseTransformPoint(screen);
    const engine::Rect r = rect->GetRect();
    const float fx = r.width > 0 ? (local.x - r.x) / r.width : 0;
    const float fy = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
    return _camera.ViewToPage({fx, fy});
}

void CanvasController::PanByScreen(engine::Vector2 screenDelta) {
    engine::RectTransform* rect = _pageRect.Get();
    if (rect == nullptr) return;
    const engine::Rect world = rect->GetWorldRect();
    if (world.width <= 0 || world.height <= 0) return;
    // Converts screen distance to page pixels: if 512 page pixels span 1024 on screen, dragging
    // 100 to the right pans by -50. The y delta keeps its sign because screen y runs up while page
    // rows run down.
    const engine::Vector2 view = _camera.ViewSize();
    // The page follows the finger: moving right shows more of the left.
    _camera.Pan({-screenDelta.x * view.x / world.width, screenDelta.y * view.y / world.height});
    ApplyCamera();
}

void CanvasController::ZoomAtScreen(engine::Vector2 screen, float factor) {
    // The point under the finger is looked up before the zoom changes, since that is the point to
    // hold still.
    _camera.ZoomAround(ScreenToPage(screen), factor);
    ApplyCamera();
}

void CanvasController::ShowWholePage(float seconds) {
    // The instance id in the name limits Kill to this canvas's own animation. It is stopped before
    // the camera is read, so two animations never compete for the view.
    const std::string id = std::to_string(GetInstanceId()) + "WholePage";
    engine::tween::Kill(id);
    CanvasCamera whole = _camera;
    whole.Reset();
    if (seconds <= 0 || (_camera.zoom == whole.zoom && _camera.centre == whole.centre)) {
        _camera = whole;
        ApplyCamera();
        return;
    }
    const float fromSize = 1 / _camera.zoom;
    const engine::Vector2 fromCentre = _camera.centre;
    const engine::Vector2 toCentre = whole.centre;
    engine::Ref<CanvasController> self(this);
    // The view's size, not the zoom, moves evenly: zooming out then looks as steady as panning.
    engine::tween::Value(0, 1, seconds,
                         [self, fromSize, fromCentre, toCentre](float t) {
                             // The canvas may be destroyed while the animation is still running.
                             if (!self) return;
                             // From zoom 4 the view's size grows from 0.25 to 1: halfway it is
                             // 0.625, a zoom of 1.6.
                             self->_camera.zoom = 1 / (fromSize + (1 - fromSize) * t);
                             self->_camera.centre = engine::Vector2::Lerp(fromCentre, toCentre, t);
                             self->_camera.Clamp();
                             self->ApplyCamera();
                         })
        .SetEase(engine::tween::Ease::OutCubic)
        .SetTarget(*this)
        .SetId(id);
}

// Call this after each change to the camera, or the images keep the old view. Both layers need the
// same rectangle for the lines to stay on the paint.
void CanvasController::ApplyCamera() {
    const engine::Rect uv = _camera.UvRect();
    if (auto* paint = _paintImage.Get()) paint->uvRect = uv;
    if (auto* outline = _outlineImage.Get()) outline->uvRect = uv;
}

void CanvasController::FitPage() {
    engine::RectTransform* rect = _pageRect.Get();
    auto* own = GetSceneObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr || own == nullptr || !_paint) return;
    // An area without size leaves the page as it was. Otherwise the smaller ratio wins: a 1024 by
    // 576 page in an 800 by 600 area is scaled by 0.78125 to 800 by 450.
    const engine::Vector2 area = own->GetSize();
    if (area.x <= 0 || area.y <= 0) return;
    // The whole page fits inside the canvas's rectangle, keeping its shape.
    const float scale = std::min(area.x / _paint->GetWidth(), area.y / _paint->GetHeight());
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {_paint->GetWidth() * scale, _paint->GetHeight() * scale};
}

void CanvasController::OnPointerDown(engine::PointerEventData& eventData) {
    if (KitState::inputBlocked || _pinching || eventData.button != engine::PointerEventData::InputButton::Left) return;
    // The first drag measures its movement from here.
    _lastScreen = eventData.position;
    BeginStroke(ScreenToPage(eventData.position));
}

void CanvasController::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // A stroke follows the finger from its first pixel.
    eventData.useDragThreshold = false;
}

void CanvasController::OnDrag(engine::PointerEventData& eventData) {
    if (!_stroke) return;
    // Input blocked in the middle of a stroke ends it where it was; what is already painted is
    // kept.
    if (KitState::inputBlocked) {
        EndStroke();
        return;
    }
    const engine::Vector2 delta = eventData.position - _lastScreen;
    _lastScreen = eventData.position;
    MoveStroke(ScreenToPage(eventData.position), delta);
}

void CanvasController::OnPointerUp(engine::PointerEventData& eventData) {
    if (!_stroke) return;
    // The finger may have moved since the last drag event. This last move carries the stroke to
    // the release point, since EndStroke only repeats the last point it knows.
    if (eventData.position != _lastScreen) MoveStroke(ScreenToPage(eventData.position), eventData.position - _lastScreen);
    EndStroke();
}

void CanvasController::OnScroll(engine::PointerEventData& eventData) {
    if (eventData.scrollDelta.y == 0) return;
    // The power makes equal scrolling up and down cancel out: with wheelZoom at 1.1, two steps up
    // multiply by 1.21 and two down divide by it, as long as the zoom meets no limit.
    ZoomAtScreen(eventData.position, std::pow(wheelZoom, eventData.scrollDelta.y));
}

// The first frame with two fingers only stores their distance and middle. Later frames move the
// view with the middle, then zoom by the ratio of distances: fingers going from 200 to 300 apart
// zoom by 1.5.
void CanvasController::UpdatePinch() {
    if (engine::Input::TouchCount() < 2) {
        // Lifting a finger ends the pinch, so the next one starts from fresh measurements and does
        // not jump.
        _pinching = false;
        return;
    }
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    const float distance = engine::Vector2::Distance(a.position, b.position);
    const engine::Vector2 middle = (a.position + b.position) / 2;
    if (!_pinching) {
        // A second finger turns the stroke the first one began into a pinch; the stroke so far stays.
        EndStroke();
        _pinching = true;
    } else {
        PanByScreen(middle - _pinchMiddle);
        // Fingers almost on top of each other are skipped, because dividing by a tiny distance
        // would make the zoom leap.
        if (_pinchDistance > 1 && distance > 1) ZoomAtScreen(middle, distance / _pinchDistance);
    }
    _pinchDistance = distance;
    _pinchMiddle = middle;
}

void CanvasController::Update() {
    UpdatePinch();
    // On the desktop the right or middle button drags the view with any brush.
    const bool held = engine::Input::GetMouseButton(1) || engine::Input::GetMouseButton(2);
    const engine::Vector2 mouse = engine::Input::MousePosition();
    // Panning starts in the second frame of a press; the first one only notes the position, so the
    // view does not jump from where the mouse was before.
    if (held && _mousePanning) PanByScreen(mouse - _mousePanLast);
    _mousePanning = held;
    _mousePanLast = mouse;
}

// Fitting again here lets the page follow a canvas rectangle that changed size.
void CanvasController::LateUpdate() { FitPage(); }

void CanvasController::OnDisable() {
    // The stroke is finished and committed before listeners hear that the canvas is off.
    EndStroke();
    onSwitchedOff.Invoke();
}

}  // namespace kit
