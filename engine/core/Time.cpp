/*
 * Forwards static time queries to the current engine, so callers need no engine reference. With no
 * current engine the getters return neutral values instead: zero for times and the frame count, 1
 * for the time scale and 0.02 for the fixed step.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

float Time::DeltaTime() { return Engine::HasCurrent() ? Engine::Current().DeltaTime() : 0.0f; }
float Time::UnscaledDeltaTime() { return Engine::HasCurrent() ? Engine::Current().UnscaledDeltaTime() : 0.0f; }
double Time::GetTime() { return Engine::HasCurrent() ? Engine::Current().GameTime() : 0.0; }
double Time::UnscaledTime() { return Engine::HasCurrent() ? Engine::Current().UnscaledTime() : 0.0; }
double Time::RealtimeSinceStartup() { return Engine::HasCurrent() ? Engine::Current().RealtimeSinceStartup() : 0.0; }
float Time::TimeScale() { return Engine::HasCurrent() ? Engine::Current().TimeScale() : 1.0f; }
// Unlike the getters, the two setters have no fallback and need a current engine.
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
unsigned long long Time::FrameCount() { return Engine::HasCurrent() ? Engine::Current().FrameCount() : 0; }
float Time::FixedDeltaTime() { return Engine::HasCurrent() ? Engine::Current().FixedDeltaTime() : 0.02f; }
void Time::SetFixedDeltaTime(float step) { Engine::Current().SetFixedDeltaTime(step); }

}  // namespace engine
