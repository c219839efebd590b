#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/graphics/Texture.hpp"
#include "kit/StrokeLogCodec.hpp"

namespace kit {

class CanvasController;
class LineConfig;

// When each entry of a log happens in a replay: the child's own pace, with long pauses cut short,
// then stretched or squeezed as a whole to fit the replay's length.
struct ReplayPace {
    // A pause between two steps (or inside a stroke) longer than this is cut to it.
    double maxPauseSeconds = 0.6;
    // Steps that took no time at all (a scripted page) still follow one another visibly.
    double minStepSeconds = 0.08;
    double minSeconds = 10;
    double maxSeconds = 20;
    // A starting picture (merged old steps, or a picture older than logs) fades in first.
    double fadeSeconds = 1.2;
};

struct ReplayTiming {
    // Seconds from the start of the replay; for strokes, one per point.
    double start = 0;
    std::vector<double> points;
};

// The timing of every entry of `steps`, and the replay's whole length.
std::vector<ReplayTiming> PlanReplay(const std::vector<StepPtr>& steps, const ReplayPace& pace, double& seconds);

// Plays a page's log into a canvas through the canvas's own stroke path and the kit's own brushes,
// so the replay ends on the picture the child made. The canvas must show the same page, must not
// record, and its line must be `line`; `brushes` holds the brushes by their object names.
class StrokeReplay {
public:
    StrokeReplay(std::vector<StepPtr> steps, ReplayPace pace = {});

    void Attach(CanvasController& canvas, LineConfig& line, engine::SceneObject& brushes);
    double Duration() const { return _seconds; }
    // Plays everything up to `seconds` from the start (never backwards).
    void AdvanceTo(double seconds);
    void Finish() { AdvanceTo(_seconds + 1); }
    bool IsDone() const { return _next >= _steps.size() && !_inStroke; }
    double Position() const { return _position; }
    // The entries that draw, for counting.
    std::size_t DrawingSteps() const;

private:
    void Begin(const Step& step);
    void FadeBase(const Step& step, double seconds);
    std::shared_ptr<engine::Texture> TextureFor(std::uint32_t id);

    std::vector<StepPtr> _steps;
    std::vector<ReplayTiming> _timing;
    ReplayPace _pace;
    double _seconds = 0;
    double _position = 0;
    std::size_t _next = 0;
    bool _inStroke = false;
    std::size_t _nextPoint = 0;
    int _fadeLevel = -1;
    std::shared_ptr<engine::Texture> _fadeFrom;
    std::shared_ptr<engine::Texture> _basePicture;
    engine::Ref<CanvasController> _canvas;
    engine::Ref<LineConfig> _line;
    engine::Ref<engine::SceneObject> _brushes;
    std::map<std::uint32_t, std::shared_ptr<engine::Texture>> _textures;
};

}  // namespace kit
