#pragma once

#include <functional>
#include <string>

namespace wobblo {

// Where the colouring activity reaches services that live in other subsystems (analytics, audio,
// voice-over). Each hook is filled once at start by whoever provides the service; an empty hook
// makes the call a logged no-op, so the colouring screen works before those services exist and
// tests can listen in.
struct ColoringSeams {
    // Usage events, as the analytics manager names them.
    static inline std::function<void()> AddToDrawCount;
    static inline std::function<void(const std::string& drawingCategory)> LogDrawingCategory;
    static inline std::function<void(const std::string& drawingUID)> IncrementDrawingCount;
    static inline std::function<void(const std::string& drawingTool)> LogPaintingTool;
    static inline std::function<void(const std::string& eventName, const std::string& eventKey,
                                     const std::string& eventVal)>
        LogCustomEvent;

    // Drawing sounds by tag ("OnDraw", "OnColorFill", "OnErase"): the scene's audio controller.
    static inline std::function<void(const std::string& tag)> TriggerAudio;
    static inline std::function<void(const std::string& tag)> StopAudio;

    // The voice-over fetch of the current language; it calls exactly one of its two callbacks.
    // Empty: there is no voice-over to fetch, which counts as success at once.
    static inline std::function<void(std::function<void()> onSuccess, std::function<void()> onFail)>
        FetchLocalizedAudio;

    // The calls the colouring code makes; each goes to its hook when one is set.
    static void CallAddToDrawCount();
    static void CallLogDrawingCategory(const std::string& drawingCategory);
    static void CallIncrementDrawingCount(const std::string& drawingUID);
    static void CallLogPaintingTool(const std::string& drawingTool);
    static void CallLogCustomEvent(const std::string& eventName, const std::string& eventKey,
                                   const std::string& eventVal);
    static void CallTriggerAudio(const std::string& tag);
    static void CallStopAudio(const std::string& tag);
    static void CallFetchLocalizedAudio(std::function<void()> onSuccess, std::function<void()> onFail);

    // Empties every hook (tests).
    static void Reset();
};

}  // namespace wobblo
