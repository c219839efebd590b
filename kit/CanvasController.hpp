#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "kit/brushes/Brush.hpp"
#include "kit/CanvasCamera.hpp"
#include "kit/brushes/Dab.hpp"
#include "kit/History.hpp"
#include "kit/PageConfig.hpp"
#include "kit/PictureSaver.hpp"
#include "kit/RegionMap.hpp"
#include "kit/StrokeLog.hpp"

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace kit {

class LineConfig;

// The painting canvas: a paint layer with the page's outline drawn above it and the map of the
// page's areas below the finger. It takes touches on its object (a UI object with a rectangle),
// hands them to the line configuration's brush, keeps the history, drives the view, and hands the
// finished picture to the save hook after every stroke.
//
// It builds its own children: "Page" (fitted to the page's shape inside the rectangle) holding the
// raw images "Paint" and "Outline". The paint is uploaded by the rectangles brushes changed.
class CanvasController : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IInitializePotentialDragHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler,
                         public engine::IScrollHandler {
public:
    engine::Ref<LineConfig> line;
    // The page to show when the shared state selects none (scene data).
    std::shared_ptr<PageConfig> page;
    std::size_t historyBytes = 96u * 1024 * 1024;
    // How far from a line a touch may land and still pick the area beside it.
    int regionReach = 8;
    // Wheel notch zoom factor.
    float wheelZoom = 1.15f;
    // The start picture's transparent parts stay transparent, so what lies behind the canvas (a
    // camera picture) shows through them until painted; otherwise the page sits on white paper.
    bool keepStartHoles = false;

    // A finger goes down on the canvas, moves, lifts (also when a stroke is ended from outside).
    engine::Event<> onTouchBegan;
    engine::Event<> onTouchMove;
    engine::Event<> onTouchEnd;
    engine::Event<PageConfig&> onPageActivated;
    // Raised when the canvas is switched off, while its page is still the active one.
    engine::Event<> onSwitchedOff;
    // Runs at the end of the frame in which a stroke ended, or the page was cleared, undone or
    // redone; not on neon and selfie pages.
    std::function<void(const PictureSnapshot&)> onSave;
    // The saved picture of a page, when one exists and decodes; else nullptr.
    std::function<std::shared_ptr<engine::Texture>(PageConfig&)> loadSavedPicture;
    // The log kept with the saved picture, up to the point the picture shows; empty when there is
    // none that agrees with it. Asked only when a saved picture was found.
    std::function<std::vector<StepPtr>(PageConfig&)> loadSavedLog;
    // Every stroke, fill, stamp, undo, redo and clear of a page that is kept goes into its log
    // (neon and selfie pages keep nothing). A replaying canvas switches this off.
    bool recordSteps = true;

    // Lays the canvas out for `page`: outline, areas, and the starting picture (the saved one, else
    // the start image, else white). Forgets the history.
    void SetActivePage(std::shared_ptr<PageConfig> page);
    PageConfig* GetActivePage() const { return _page.get(); }
    const std::shared_ptr<PageConfig>& ActivePage() const { return _page; }
    bool HasOutline() const { return _outline != nullptr; }

    void Undo();
    void Redo();
    // Back to the page's start; can be undone.
    void Clear();
    bool CanUndo() const { return _history.CanUndo(); }
    bool CanRedo() const { return _history.CanRedo(); }
    History& GetHistory() { return _history; }

    // Strokes in page pixels (rows from the top); the pointer handlers call these.
    void BeginStroke(engine::Vector2 pagePoint);
    void MoveStroke(engine::Vector2 pagePoint, engine::Vector2 screenDelta = {});
    // Ends the stroke in progress, if any: the brush lifts, the history records, the save follows.
    void EndStroke();
    bool IsStroking() const { return _stroke.has_value(); }

    // The page point under a screen point (pixels, y up), whether or not it is on the page.
    engine::Vector2 ScreenToPage(engine::Vector2 screen);
    CanvasCamera& Camera() { return _camera; }
    // Back to the whole page, the view moving there over `seconds` (0 jumps at once).
    void ShowWholePage(float seconds);
    void PanByScreen(engine::Vector2 screenDelta);
    void ZoomAtScreen(engine::Vector2 screen, float factor);
    // Shows what the camera sees.
    void ApplyCamera();
    // Fits the whole page inside the canvas's rectangle, keeping its shape. The canvas does so after
    // every frame's updates; whatever moves the canvas later in the frame does so at once, so that
    // the frame is not drawn with the page where the canvas was.
    void FitPage();

    const std::shared_ptr<engine::Texture>& PaintTexture() const { return _paint; }
    const std::shared_ptr<engine::Texture>& StartTexture() const { return _start; }
    const std::shared_ptr<engine::Texture>& OutlineTexture() const { return _outline; }
    const RegionMap* Regions() const { return _regions.IsEmpty() ? nullptr : &_regions; }
    StrokeMask& Mask(int index) { return _masks[index & 1]; }

    PictureSnapshot Snapshot() const;
    // The active page's log; empty when the page is not recorded.
    const StrokeLog& Log() const { return _log; }
    StrokeLog& Log() { return _log; }
    bool IsRecording() const { return _recording; }
    // Replaces the paint with `picture` (scaled to the page) as a new start: forgets the history.
    void SetPicture(const engine::Texture& picture);
    int SavesHandedOver() const { return _savesHandedOver; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void RequestSave();
    engine::Task SaveAtEndOfFrame();
    void UpdatePinch();
    engine::Vector2 Recorded(engine::Vector2 pagePoint);
    void RecordStep(StepKind kind);
    void StartLog(const std::shared_ptr<engine::Texture>& saved);

    engine::Ref<engine::RectTransform> _pageRect;
    engine::Ref<engine::RawImage> _paintImage;
    engine::Ref<engine::RawImage> _outlineImage;

    std::shared_ptr<PageConfig> _page;
    std::shared_ptr<engine::Texture> _paint;
    mutable std::shared_ptr<engine::Texture> _snapshotPaint;
    std::shared_ptr<engine::Texture> _start;
    std::shared_ptr<engine::Texture> _outline;
    RegionMap _regions;
    StrokeMask _masks[2];
    History _history;
    CanvasCamera _camera;

    StrokeLog _log;
    bool _recording = false;
    std::optional<Step> _strokeStep;
    double _strokeStart = 0;
    std::optional<Stroke> _stroke;
    engine::Ref<Brush> _strokeBrush;
    engine::Vector2 _lastScreen;
    bool _savePending = false;
    int _savesHandedOver = 0;
    bool _pinching = false;
    float _pinchDistance = 0;
    engine::Vector2 _pinchMiddle;
    bool _mousePanning = false;
    engine::Vector2 _mousePanLast;
};

}  // namespace kit
