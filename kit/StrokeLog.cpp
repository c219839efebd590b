#include "kit/StrokeLog.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kit {

namespace {

// Unique across every log of the run: a writer that sees a new number knows the file must be
// written whole, even when a page is opened a second time by a new log.
std::uint64_t NextGeneration() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Few enough copies of the page that memory stays a few pages' worth.
constexpr std::size_t kMaxCheckpoints = 4;

}  // namespace

void StrokeLog::Start(std::vector<StepPtr> earlier, int width, int height, std::int64_t unixSeconds, double now,
                      std::shared_ptr<const engine::Texture> current) {
    _steps.clear();
    _bytes = 0;
    _textures.clear();
    _checkpoints.clear();
    _nextTexture = 1;
    _generation = NextGeneration();
    for (StepPtr& step : earlier) {
        if (step->kind == StepKind::Texture) _nextTexture = std::max(_nextTexture, step->texture + 1);
        Push(std::move(step));
    }
    if (current && !_steps.empty()) _checkpoints.push_back({_steps.size(), _bytes, std::move(current)});
    _visitStart = now;
    Step session;
    session.kind = StepKind::Session;
    session.width = width;
    session.height = height;
    session.unixSeconds = unixSeconds;
    Push(std::make_shared<const Step>(std::move(session)));
}

std::uint32_t StrokeLog::MillisecondsAt(double now) const {
    const double ms = std::max(0.0, (now - _visitStart) * 1000);
    return static_cast<std::uint32_t>(std::min(ms, 4.0e9));
}

std::size_t StrokeLog::Counted(const Step& step) {
    // The starting picture is one more picture of the page, like the saved one; the bound is on
    // the steps, which are what grows.
    return step.kind == StepKind::Base ? 0 : StrokeLogCodec::EstimateBytes(step);
}

void StrokeLog::Push(StepPtr step) {
    _bytes += Counted(*step);
    _steps.push_back(std::move(step));
}

void StrokeLog::Append(Step step, double now) {
    step.atMs = MillisecondsAt(now);
    Push(std::make_shared<const Step>(std::move(step)));
}

std::uint32_t StrokeLog::TextureId(const std::shared_ptr<engine::Texture>& picture, double now) {
    if (!picture) return 0;
    auto known = _textures.find(picture.get());
    if (known != _textures.end()) return known->second.second;
    const std::uint32_t id = _nextTexture++;
    // The map holds the picture, so its address cannot come back as another picture's.
    _textures[picture.get()] = {picture, id};
    Step step;
    step.kind = StepKind::Texture;
    step.texture = id;
    step.picture = picture;
    Append(std::move(step), now);
    return id;
}

void StrokeLog::AfterChange(const engine::Texture& page) {
    const std::size_t since = _checkpoints.empty() ? 0 : _checkpoints.back().bytesBefore;
    if (_bytes - since >= _maxBytes / 4) {
        if (_checkpoints.size() >= kMaxCheckpoints) _checkpoints.erase(_checkpoints.begin());
        _checkpoints.push_back({_steps.size(), _bytes, std::make_shared<const engine::Texture>(page)});
    }
    if (_bytes <= _maxBytes || _checkpoints.empty()) return;
    // The oldest copy that leaves at most half the bound after it; else the newest there is.
    const Checkpoint* chosen = &_checkpoints.back();
    for (const Checkpoint& c : _checkpoints)
        if (c.index > 0 && _bytes - c.bytesBefore <= _maxBytes / 2) {
            chosen = &c;
            break;
        }
    Rebase(*chosen);
}

void StrokeLog::Rebase(Checkpoint at) {
    std::vector<StepPtr> old = std::move(_steps);
    _steps.clear();
    _bytes = 0;
    Step base;
    base.kind = StepKind::Base;
    base.picture = at.picture;
    base.atMs = at.index > 0 ? old[at.index - 1]->atMs : 0;
    Push(std::make_shared<const Step>(std::move(base)));
    // Later strokes may still paint with a picture named before the merge point.
    for (std::size_t i = 0; i < at.index; ++i)
        if (old[i]->kind == StepKind::Texture) Push(old[i]);
    const std::size_t kept = _steps.size();
    for (std::size_t i = at.index; i < old.size(); ++i) Push(old[i]);
    std::vector<Checkpoint> later;
    for (const Checkpoint& c : _checkpoints)
        if (c.index > at.index) later.push_back({c.index - at.index + kept, c.bytesBefore, c.picture});
    // Byte counts before each copy are recounted against the new log.
    for (Checkpoint& c : later) {
        c.bytesBefore = 0;
        for (std::size_t i = 0; i < c.index; ++i) c.bytesBefore += Counted(*_steps[i]);
    }
    _checkpoints = std::move(later);
    _generation = NextGeneration();
}

}  // namespace kit
