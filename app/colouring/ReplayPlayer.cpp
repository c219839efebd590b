/*
 * Plays a stroke log on a canvas built once as a child of this object. Play loads the page,
 * attaches a fresh replay to the canvas and starts the clock; Update moves the replay on, and Stop
 * ends it by time or by tap. Whether _replay holds a value is what tells playing from stopped.
 */
#include "app/colouring/ReplayPlayer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"
#include "kit/brushes/BrushSet.hpp"

namespace wobblo {

void ReplayPlayer::OnCreate() {
    engine::SceneObject* object = engine::SceneObject::Create("ReplayCanvas", &GetSceneObject());
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* line = object->AddComponent<kit::LineConfig>();
    engine::SceneObject* brushes = engine::SceneObject::Create("Brushes", object);
    kit::BrushSet::Create(brushes);
    auto* canvas = object->AddComponent<kit::CanvasController>();
    // The replayed strokes are not to be recorded as new steps.
    canvas->recordSteps = false;
    canvas->line = line;
    // Taps reach the player (which stops), never the replay's brushes.
    if (engine::SceneObject* paint = object->Find("Page/Paint"))
        if (auto* image = paint->GetComponent<engine::RawImage>()) image->raycastTarget = false;
    _canvas = canvas;
    _line = line;
    _brushes = brushes;
}

void ReplayPlayer::Play() {
    if (!HasSource()) return;
    // Switched on first: a player built switched off makes its canvas when it first comes on.
    GetSceneObject().SetActive(true);
    kit::CanvasController* canvas = _canvas.Get();
    if (canvas == nullptr) return;
    canvas->SetActivePage(_source.page);
    // Playing again during a replay replaces it and starts from zero. The page is set before the
    // replay is attached, and time 0 is applied at once instead of at the next Update.
    _replay.emplace(_source.steps);
    _replay->Attach(*canvas, *_line, *_brushes);
    _elapsed = 0;
    _replay->AdvanceTo(0);
    onStarted.Invoke();
}

void ReplayPlayer::Stop() {
    if (!_replay) return;
    // Cleared first, so a Stop that comes again while the object is switched off or from a
    // listener returns early, and onStopped is raised once per replay.
    _replay.reset();
    if (kit::CanvasController* canvas = _canvas.Get()) canvas->EndStroke();
    GetSceneObject().SetActive(false);
    onStopped.Invoke();
}

void ReplayPlayer::Update() {
    if (!_replay) return;
    // Unscaled time keeps the replay's pace when the game's time scale changes. With a 10 second
    // log and the default hold, it closes once 12.5 seconds have passed.
    _elapsed += engine::Time::UnscaledDeltaTime();
    _replay->AdvanceTo(_elapsed);
    if (_replay->IsDone() && _elapsed > _replay->Duration() + holdSeconds) Stop();
}

void ReplayPlayer::OnPointerClick(engine::PointerEventData&) { Stop(); }

}  // namespace wobblo
