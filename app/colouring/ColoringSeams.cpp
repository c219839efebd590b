/*
 * Passes calls from the colouring code on to whichever hooks are set, and decides what happens
 * when one is empty. The drawing category and painting tool calls then write a debug line, the
 * voice-over fetch reports success, and the others return silently.
 */
#include "app/colouring/ColoringSeams.hpp"

#include "engine/core/Log.hpp"

namespace wobblo {

void ColoringSeams::CallAddToDrawCount() {
    if (AddToDrawCount) AddToDrawCount();
}

void ColoringSeams::CallLogDrawingCategory(const std::string& drawingCategory) {
    if (LogDrawingCategory)
        LogDrawingCategory(drawingCategory);
    else
        engine::Log::Debug("drawing category: " + drawingCategory);
}

void ColoringSeams::CallIncrementDrawingCount(const std::string& drawingUID) {
    if (IncrementDrawingCount) IncrementDrawingCount(drawingUID);
}

void ColoringSeams::CallLogPaintingTool(const std::string& drawingTool) {
    if (LogPaintingTool)
        LogPaintingTool(drawingTool);
    else
        engine::Log::Debug("painting tool: " + drawingTool);
}

void ColoringSeams::CallLogCustomEvent(const std::string& eventName, const std::string& eventKey,
                                        const std::string& eventVal) {
    if (LogCustomEvent) LogCustomEvent(eventName, eventKey, eventVal);
}

void ColoringSeams::CallTriggerAudio(const std::string& tag) {
    if (TriggerAudio) TriggerAudio(tag);
}

void ColoringSeams::CallStopAudio(const std::string& tag) {
    if (StopAudio) StopAudio(tag);
}

// Both callbacks move into the hook, which from then on owns the answer and may give it later.
// Without a hook onFail is dropped unused.
void ColoringSeams::CallFetchLocalizedAudio(std::function<void()> onSuccess, std::function<void()> onFail) {
    if (FetchLocalizedAudio) {
        FetchLocalizedAudio(std::move(onSuccess), std::move(onFail));
        return;
    }
    // Runs before this call returns, so a caller must have its own state ready before asking.
    if (onSuccess) onSuccess();
}

// The hooks are static and outlive any scene, so one left set would still be called by the next
// test.
void ColoringSeams::Reset() {
    AddToDrawCount = nullptr;
    LogDrawingCategory = nullptr;
    IncrementDrawingCount = nullptr;
    LogPaintingTool = nullptr;
    LogCustomEvent = nullptr;
    TriggerAudio = nullptr;
    StopAudio = nullptr;
    FetchLocalizedAudio = nullptr;
}

}  // namespace wobblo
