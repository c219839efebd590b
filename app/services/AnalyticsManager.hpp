#pragma once

#include <memory>
#include <string>

#include "app/core/GenericSingleton.hpp"
#include "engine/services/AnalyticsClient.hpp"

namespace wobblo {

// Usage events for the two analytics services, the drawing counters of the save record, and the
// save of the record whenever the application goes to the background or comes back.
//
// Both services are clients of our own that write to the data folder ("analytics/engine.jsonl"
// for the engine's analytics, "analytics/app.jsonl" for the app's); each file is rotated at the
// size of the setting "analytics_rotate_bytes" (1 MiB by default). Nothing leaves the device, and
// nothing that tells who uses the app goes in: no user id, no device identifier, nothing typed.
class AnalyticsManager : public GenericManager<AnalyticsManager> {
public:
    using Value = engine::AnalyticsClient::Value;

    void LogCustomEvent(const std::string& eventName, const std::string& eventKey, const Value& eventVal);
    void LogCustomEventEngineWithData(const std::string& eventName, const std::string& eventKey, const Value& eventVal);
    // Names and the value keep only letters, digits and "_": the app's service allows no more.
    void LogCustomEventFireBase(const std::string& eventCategory, const std::string& eventAction,
                                const std::string& value);
    void LogCustomEventEngine(const std::string& actionName);
    void LogOnInterAdsShown(const std::string& eventCategory, const std::string& eventAction, const std::string& value);

    void LogDrawingsDone();
    void LogMostUsedDrawing();
    void LogDrawingCategory(const std::string& drawingCategory);
    void LogPaintingTool(const std::string& drawingTool);
    void LogFeedback(const std::string& feedbackData);

    void AddToDrawCount();
    void IncrementDrawingCount(const std::string& drawingUID);

    static std::filesystem::path EngineEventsFile();
    static std::filesystem::path AppEventsFile();

protected:
    // Both transitions: a phone may end a paused app without another word.
    void OnApplicationPause(bool paused) override;

private:
    // Both services, the app's with a text value.
    void LogBoth(const std::string& eventName, const std::string& key, const Value& engineValue);
    engine::AnalyticsClient& EngineAnalytics();
    engine::AnalyticsClient& FirebaseAnalytics();

    std::unique_ptr<engine::AnalyticsClient> _engineAnalytics;
    std::unique_ptr<engine::AnalyticsClient> _firebaseAnalytics;
};

}  // namespace wobblo
