#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/persistence/AudioLayer.hpp"

namespace wobblo {

// A map that keeps its keys in the order they were entered; the record's maps are written in that
// order and some readers depend on it (the most used drawing among equal counts is the first).
template <class Key, class Value>
using EntryOrderedMap = nlohmann::ordered_map<Key, Value>;

struct FavoriteItemData {
    std::vector<std::string> FavItemList;

    // Appends unless already present.
    void AddFav(const std::string& itemID);
    // Removes the first equal entry.
    void RemoveFav(const std::string& itemID);
};

namespace GameData {

struct FeedbackStatusData {
    bool RatingDone = false;
    int LocalAppSession = 0;

    void SetRatingStatus(bool newStatus) { RatingDone = newStatus; }
    void IncrementAppSession() { ++LocalAppSession; }
};

}  // namespace GameData

// Everything remembered about the user between runs. The public fields are the JSON document, in
// this order; the last two fields below them live in memory only.
class LocalSaveData {
public:
    using Clock = std::chrono::system_clock;
    using Json = nlohmann::ordered_json;

    // The path loading takes: every default except InstallDate, which the file restores.
    // Starts a time-accounting span.
    LocalSaveData();
    // A record for a first run: the defaults and an install date of now.
    static LocalSaveData New();

    EntryOrderedMap<EAudioLayer, bool> AudioLayerToggle;
    bool VibrationSetting = true;
    bool AllowDownload = true;
    bool Autoplay = true;
    std::string CurrentLanguage = "English";
    Json MainConfigData = Json::object();
    float ConfigVersion = 0;
    // Unix seconds as decimal text.
    std::string InstallDate;
    int DrawingsDone = 0;
    EntryOrderedMap<std::string, int> DrawingCountDictionary;
    FavoriteItemData FavoriteItems;
    GameData::FeedbackStatusData FeedbackData;
    // Per local day ("dd/MM/yyyy"), the pages opened on the canvas.
    EntryOrderedMap<std::string, std::vector<std::string>> DrawingsMade;
    // Per local day, seconds of use.
    EntryOrderedMap<std::string, float> TimeSpent;

    // Start of the open accounting span.
    Clock::time_point startTimeStamp;
    // The day the record was created or loaded; the open span is booked on it.
    std::string TodaysDate;

    void ResetSessionTime();
    // Books the open span's whole seconds on TodaysDate and starts a new span.
    void SaveSessionTime();
    // Whole minutes, as decimal text; both include the open span without closing it.
    std::string GetTotalTimeSinceInstall() const;
    std::string GetTotalTimeSpentToday() const;
    std::string GetDrawingCompletedToday() const;
    std::string GetTotalDrawingCompleted() const;
    void IncrementDrawingMade(const std::string& id);
    // The page opened most often; the first entered among equal counts; "0" when none was.
    std::string GetMaximumUsedDrawing() const;

    // "dd/MM/yyyy" of the local calendar day of `time`.
    static std::string DateText(Clock::time_point time);
    // Now, as the record sees it; tests move it.
    static Clock::time_point Now();
    static inline std::function<Clock::time_point()> ClockHook;

private:
    long long OpenSpanSeconds() const;
};

// Writes every public field; reading merges the document into the record it is given, and throws
// for a value of the wrong kind, so a damaged document is never half taken.
void to_json(nlohmann::ordered_json& json, const LocalSaveData& data);
void from_json(const nlohmann::ordered_json& json, LocalSaveData& data);

}  // namespace wobblo
