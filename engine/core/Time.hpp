#pragma once

namespace engine {

// Game time of the running engine. Scaled time follows the time scale; unscaled and real time
// do not. Under the virtual clock every frame advances all of them by a fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GetTime();
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static unsigned long long FrameCount();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
};

}  // namespace engine
