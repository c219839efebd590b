#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "kit/PageConfig.hpp"
#include "kit/StrokeLogCodec.hpp"
#include "kit/StrokeReplay.hpp"

namespace kit {
class CanvasController;
class LineConfig;
}  // namespace kit

namespace wobblo {

// What a replay shows: the page (its outline and areas) and its log.
struct ReplaySource {
    std::shared_ptr<kit::PageConfig> page;
    std::vector<kit::StepPtr> steps;

    bool IsEmpty() const { return !page || steps.empty(); }
};

// Plays a picture's time-lapse inside its own rectangle: a canvas of its own, fed by the page's
// log through the kit's brushes, never touching the child's canvas. A tap stops it; it also stops
// a moment after the last stroke.
class ReplayPlayer : public engine::Component, public engine::IPointerClickHandler {
public:
    // How long the finished picture stays before the replay closes by itself.
    float holdSeconds = 2.5f;

    void SetSource(ReplaySource source) { _source = std::move(source); }
    const ReplaySource& Source() const { return _source; }
    bool HasSource() const { return !_source.IsEmpty(); }

    void Play();
    void Stop();
    bool IsPlaying() const { return _replay.has_value(); }
    double Position() const { return _replay ? _replay->Position() : 0; }
    double Duration() const { return _replay ? _replay->Duration() : 0; }
    kit::CanvasController* Canvas() const { return _canvas.Get(); }

    engine::Event<> onStarted;
    engine::Event<> onStopped;

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void Update() override;

private:
    ReplaySource _source;
    std::optional<kit::StrokeReplay> _replay;
    double _elapsed = 0;
    engine::Ref<kit::CanvasController> _canvas;
    engine::Ref<kit::LineConfig> _line;
    engine::Ref<engine::SceneObject> _brushes;
};

}  // namespace wobblo
