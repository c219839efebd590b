/*
 * Passes usage events to two clients, one per event file, each made at its first use. Most events
 * go to both: the engine's client gets the value in its own type, the app's gets it as text with
 * names and value filtered. The drawing counters live in the shared save record; the methods here
 * change them in memory, and the pause handler saves the record and then logs its totals.
 */
#include "app/services/AnalyticsManager.hpp"

#include <cstdio>

#include "app/core/ComponentExtensions.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {
namespace {

// The default is 1 << 20 = 1048576 bytes. Zero and negative settings both give 0, as a negative
// number would turn into a huge size in the unsigned type.
std::uintmax_t RotateBytes() {
    const long long limit = engine::Settings::GetInt("analytics_rotate_bytes", 1 << 20);
    return limit > 0 ? static_cast<std::uintmax_t>(limit) : 0;
}

// Tries text, then whole number, and takes what is left as a double. A further alternative in
// Value needs its own branch here, or std::get throws.
std::string AsText(const AnalyticsManager::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<long long>(&value)) return std::to_string(*whole);
    // Fifteen significant digits keep the text short, so 0.1 stays "0.1". Sign, digits, point and
    // exponent together fit well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", std::get<double>(value));
    return text;
}

}  // namespace

std::filesystem::path AnalyticsManager::EngineEventsFile() {
    return engine::DataFolder::PersistentDataPath() / "analytics" / "engine.jsonl";
}

std::filesystem::path AnalyticsManager::AppEventsFile() {
    return engine::DataFolder::PersistentDataPath() / "analytics" / "app.jsonl";
}

engine::AnalyticsClient& AnalyticsManager::EngineAnalytics() {
    // The rotation size is read once, when the client is made. A later change of the setting does
    // not reach a client that already exists.
    if (!_engineAnalytics) _engineAnalytics = std::make_unique<engine::AnalyticsClient>(EngineEventsFile(), RotateBytes());
    return *_engineAnalytics;
}

engine::AnalyticsClient& AnalyticsManager::FirebaseAnalytics() {
    if (!_firebaseAnalytics) _firebaseAnalytics = std::make_unique<engine::AnalyticsClient>(AppEventsFile(), RotateBytes());
    return *_firebaseAnalytics;
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, const std::string& eventKey, const Value& eventVal) {
    LogCustomEventEngineWithData(eventName, eventKey, eventVal);
    LogCustomEventFireBase(eventName, eventKey, AsText(eventVal));
}

void AnalyticsManager::LogCustomEventEngineWithData(const std::string& eventName, const std::string& eventKey,
                                                    const Value& eventVal) {
    EngineAnalytics().LogEvent(eventName, {{eventKey, eventVal}});
}

void AnalyticsManager::LogCustomEventFireBase(const std::string& eventCategory, const std::string& eventAction,
                                              const std::string& value) {
    // Category, action and value all pass through the same filter. The engine's client gets its
    // strings as they were given.
    FirebaseAnalytics().LogEvent(ComponentExtensions::RemoveSpaceAndSymbol(eventCategory),
                                 {{ComponentExtensions::RemoveSpaceAndSymbol(eventAction),
                                   ComponentExtensions::RemoveSpaceAndSymbol(value)}});
}

void AnalyticsManager::LogCustomEventEngine(const std::string& actionName) { EngineAnalytics().LogEvent(actionName); }

// Goes to the app's service alone, unlike the drawing events.
void AnalyticsManager::LogOnInterAdsShown(const std::string& eventCategory, const std::string& eventAction,
                                          const std::string& value) {
    LogCustomEventFireBase(eventCategory, eventAction, value);
}

void AnalyticsManager::LogBoth(const std::string& eventName, const std::string& key, const Value& engineValue) {
    LogCustomEventFireBase(eventName, key, AsText(engineValue));
    LogCustomEventEngineWithData(eventName, key, engineValue);
}

void AnalyticsManager::LogDrawingsDone() {
    // The cast picks the whole number alternative of Value, so AsText writes the count without a
    // point.
    LogBoth("Drawing", "DrawingsDone", static_cast<long long>(LocalDataManager::SaveData().DrawingsDone));
}

void AnalyticsManager::LogMostUsedDrawing() {
    LogBoth("Drawing", "DrawingDone", LocalDataManager::SaveData().GetMaximumUsedDrawing());
}

void AnalyticsManager::LogDrawingCategory(const std::string& drawingCategory) {
    LogBoth("Drawing", "DrawingCategory", drawingCategory);
}

void AnalyticsManager::LogPaintingTool(const std::string& drawingTool) { LogBoth("Drawing", "DrawingTool", drawingTool); }

void AnalyticsManager::LogFeedback(const std::string& feedbackData) {
    LogBoth("Feedback", "FeedbackSubmitted", feedbackData);
}

// Changes the record in memory only; the count reaches storage at the next save.
void AnalyticsManager::AddToDrawCount() { ++LocalDataManager::SaveData().DrawingsDone; }

void AnalyticsManager::IncrementDrawingCount(const std::string& drawingUID) {
    // A reference, so the changes below go into the save record itself and not into a copy.
    auto& counts = LocalDataManager::SaveData().DrawingCountDictionary;
    auto found = counts.find(drawingUID);
    if (found == counts.end()) counts[drawingUID] = 0;
    else ++found->second;
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // The quit's pause is the last: the engine's teardown runs while the record is flushed, and
    // the end of the run waits for it. A pause the program comes back from saves as it goes.
    const bool quitting = paused && engine::Engine::HasCurrent() && engine::Engine::Current().IsShuttingDown();
    if (quitting) {
        LocalDataManager::SaveBeside();
    } else {
        // Taken on the way back to the foreground too, where paused is false.
        LocalDataManager::Save();
    }
    // Logs the totals so far, not the change since the last pause.
    LogDrawingsDone();
    LogMostUsedDrawing();
}

}  // namespace wobblo
