/*
 * Plays a log back onto a canvas in a bounded time. PlanReplay first gives each entry a start
 * time, and each stroke point its own, in a list parallel to the steps. AdvanceTo then walks the
 * entries in order up to the asked time, and `_next`, `_inStroke` and `_nextPoint` remember where
 * it stopped, even in the middle of a stroke. Attach has to come first; until then AdvanceTo does
 * nothing.
 */
#include "kit/StrokeReplay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/graphics/ImageCodec.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"
#include "kit/Resample.hpp"
#include "kit/brushes/Brush.hpp"

namespace kit {

namespace {

// The fade of a starting picture comes in this many even steps: smooth to the eye, and the page is
// blended only a few times instead of every frame.
constexpr int kFadeLevels = 8;

// The kinds that take up time in the plan; the others share the moment the clock has reached.
bool Draws(StepKind kind) {
    return kind == StepKind::Stroke || kind == StepKind::Undo || kind == StepKind::Redo || kind == StepKind::Clear;
}

// A step recorded in memory has its picture, one read from a file only the PNG. The copy keeps the
// shared step's picture untouched.
std::shared_ptr<engine::Texture> PictureOf(const Step& step) {
    if (step.picture) return std::make_shared<engine::Texture>(*step.picture);
    if (step.png) return engine::ImageCodec::Decode(*step.png);
    return nullptr;
}

}  // namespace

std::vector<ReplayTiming> PlanReplay(const std::vector<StepPtr>& steps, const ReplayPace& pace, double& seconds) {
    std::vector<ReplayTiming> timing(steps.size());
    double clock = 0;
    double previousEndMs = -1;
    bool fades = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = *steps[i];
        timing[i].start = clock;
        // Times start over with each visit, so a gap measured across two visits would mean
        // nothing.
        if (step.kind == StepKind::Session) previousEndMs = -1;
        if (step.kind == StepKind::Base) fades = true;
        if (!Draws(step.kind)) continue;
        const double gap = previousEndMs < 0 ? 0 : (step.atMs - previousEndMs) / 1000.0;
        // With the default pace, a 3 s gap is cut to 0.6 s and a 10 ms one raised to 0.08 s. A
        // step that starts before the previous one ended has a negative gap and also gets 0.08 s.
        clock += std::max(pace.minStepSeconds, std::min(gap, pace.maxPauseSeconds));
        timing[i].start = clock;
        std::uint32_t lastMs = 0;
        for (const StrokePoint& p : step.points) {
            const double within = p.ms >= lastMs ? (p.ms - lastMs) / 1000.0 : 0;
            clock += std::min(within, pace.maxPauseSeconds);
            timing[i].points.push_back(clock);
            lastMs = std::max(lastMs, p.ms);
        }
        previousEndMs = step.atMs + static_cast<double>(lastMs);
    }
    const double fitted = clock > 0 ? std::clamp(clock, pace.minSeconds, pace.maxSeconds) : 0;
    // 40 s of clock are squeezed into 20 s at a scale of 0.5, so a step at 8 s starts at 4 s, or
    // at 5.2 s behind a 1.2 s fade. The check on `clock` avoids dividing by zero when nothing
    // draws.
    const double scale = clock > 0 ? fitted / clock : 1;
    const double lead = fades ? pace.fadeSeconds : 0;
    for (ReplayTiming& t : timing) {
        t.start = lead + t.start * scale;
        for (double& p : t.points) p = lead + p * scale;
    }
    seconds = lead + fitted;
    return timing;
}

StrokeReplay::StrokeReplay(std::vector<StepPtr> steps, ReplayPace pace) : _steps(std::move(steps)), _pace(pace) {
    _timing = PlanReplay(_steps, _pace, _seconds);
}

void StrokeReplay::Attach(CanvasController& canvas, LineConfig& line, engine::SceneObject& brushes) {
    _canvas = &canvas;
    _line = &line;
    _brushes = &brushes;
    canvas.line = &line;
}

std::size_t StrokeReplay::DrawingSteps() const {
    return static_cast<std::size_t>(
        std::count_if(_steps.begin(), _steps.end(), [](const StepPtr& s) { return Draws(s->kind); }));
}

std::shared_ptr<engine::Texture> StrokeReplay::TextureFor(std::uint32_t id) {
    auto found = _textures.find(id);
    return found != _textures.end() ? found->second : nullptr;
}

// Needs at least one point and a live line. The line and the brush are set up before BeginStroke,
// so the stroke starts with its own settings. A name no child has leaves the brush null; among
// children of the same name the last one wins.
void StrokeReplay::Begin(const Step& step) {
    LineConfig* line = _line.Get();
    engine::SceneObject* brushes = _brushes.Get();
    Brush* brush = nullptr;
    if (brushes != nullptr)
        for (engine::SceneObject* child : brushes->GetChildren())
            if (child->GetName() == step.brush) brush = child->GetComponent<Brush>();
    line->brush = brush;
    line->color = engine::Color(step.rgba[0] / 255.0f, step.rgba[1] / 255.0f, step.rgba[2] / 255.0f, step.rgba[3] / 255.0f);
    line->size = step.size;
    line->texture = TextureFor(step.texture);
    if (brush != nullptr) brush->regionLimited = step.regionLimited;
    _canvas->BeginStroke({step.points[0].x, step.points[0].y});
}

void StrokeReplay::FadeBase(const Step& step, double seconds) {
    CanvasController* canvas = _canvas.Get();
    if (!_basePicture) {
        _basePicture = PictureOf(step);
        if (!_basePicture) {
            // Without a picture the fade counts as finished, or AdvanceTo would wait at this entry
            // forever.
            _fadeLevel = kFadeLevels;
            return;
        }
        _basePicture = Resample(*_basePicture, canvas->PaintTexture()->GetWidth(), canvas->PaintTexture()->GetHeight());
        _fadeFrom = std::make_shared<engine::Texture>(*canvas->PaintTexture());
    }
    // The entry's start is the end of the fade. With a start and a fade of 1.2 s, 0.3 s gives a
    // share of 0.25, which is level 2 of 8.
    const double share = _pace.fadeSeconds > 0 ? (seconds - _timing[_next].start) / _pace.fadeSeconds + 1 : 1;
    const int level = std::clamp(static_cast<int>(std::floor(share * kFadeLevels)), 0, kFadeLevels);
    if (level <= _fadeLevel) return;
    _fadeLevel = level;
    if (level == kFadeLevels) {
        canvas->SetPicture(*_basePicture);
        return;
    }
    // Each level is mixed from the page as it was before the fade, not from the last blend, so the
    // levels do not compound.
    engine::Texture blend(*_fadeFrom);
    const auto& to = _basePicture->Pixels();
    auto& out = blend.Pixels();
    // The weights add up to 256, so a result always fits a byte. At level 2 the weight is 64, and
    // 200 fading to 40 gives (200 * 192 + 40 * 64) >> 8 = 160.
    const unsigned a = static_cast<unsigned>(level * 256 / kFadeLevels);
    for (std::size_t i = 0; i < out.size() && i < to.size(); ++i)
        out[i] = static_cast<std::uint8_t>((out[i] * (256 - a) + to[i] * a) >> 8);
    canvas->SetPicture(blend);
}

void StrokeReplay::AdvanceTo(double seconds) {
    CanvasController* canvas = _canvas.Get();
    if (canvas == nullptr || _line.Get() == nullptr || !canvas->PaintTexture()) return;
    _position = std::max(_position, seconds);
    const double now = _position;
    // A return leaves `_next` on the entry, to be taken up again by the next call; a break
    // finishes it and moves on. A large jump in time still plays every entry in order.
    while (_next < _steps.size()) {
        const Step& step = *_steps[_next];
        const ReplayTiming& timing = _timing[_next];
        switch (step.kind) {
        case StepKind::Base:
            // The fade leads the replay: it ends at the base's own time, the start of the strokes.
            FadeBase(step, now);
            if (_fadeLevel < kFadeLevels) return;
            break;
        case StepKind::Texture:
            if (auto picture = PictureOf(step)) _textures[step.texture] = std::move(picture);
            break;
        case StepKind::Session:
            // A page opened again starts its undo afresh, as the child's canvas did.
            canvas->GetHistory().Attach(canvas->PaintTexture().get());
            break;
        case StepKind::Commit:
            break;
        case StepKind::Undo:
        case StepKind::Redo:
        case StepKind::Clear:
            if (timing.start > now) return;
            if (step.kind == StepKind::Undo) canvas->Undo();
            else if (step.kind == StepKind::Redo) canvas->Redo();
            else canvas->Clear();
            break;
        case StepKind::Stroke:
            // Begin reads the first point, so a stroke without points is passed over.
            if (step.points.empty()) break;
            if (!_inStroke) {
                if (timing.start > now) return;
                Begin(step);
                _inStroke = true;
                // Begin has already used point 0. A stroke of one point therefore begins and ends
                // in the same call.
                _nextPoint = 1;
            }
            while (_nextPoint < step.points.size() && timing.points[_nextPoint] <= now) {
                canvas->MoveStroke({step.points[_nextPoint].x, step.points[_nextPoint].y});
                ++_nextPoint;
            }
            if (_nextPoint < step.points.size()) return;
            canvas->EndStroke();
            _inStroke = false;
            break;
        }
        ++_next;
    }
}

}  // namespace kit
