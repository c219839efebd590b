/*
 * Keeps the save record's time accounts, drawing lists and favourites, and turns the record into
 * ordered JSON and back. Time runs through one open span: construction starts it, SaveSessionTime
 * books its whole seconds on TodaysDate and opens the next, and the totals add the open part
 * without closing it. DrawingsMade and TimeSpent are keyed by the text DateText makes, so writing
 * and counting must both go through it to mean the same day. Reading overrides just the members
 * the document has and throws at the first value of the wrong kind.
 */
#include "app/persistence/LocalSaveData.hpp"

#include <algorithm>
#include <ctime>
#include <set>
#include <stdexcept>

#include "app/core/DateTimeExtensions.hpp"
#include "app/persistence/CompactJson.hpp"

namespace wobblo {
namespace {

using Json = nlohmann::ordered_json;

// Repeats collapse through the set: {"a", "b", "a"} counts as 2.
std::size_t DistinctCount(const std::vector<std::string>& ids) {
    return std::set<std::string>(ids.begin(), ids.end()).size();
}

// Hands back the very reference it was given, so a check can be chained into get or a range-for;
// the result lives only as long as `json` does.
const Json& Expect(const Json& json, bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(std::string("expected ") + what + ", got " + json.dump());
    return json;
}

bool ReadBool(const Json& json) { return Expect(json, json.is_boolean(), "a bool").get<bool>(); }
std::string ReadString(const Json& json) { return Expect(json, json.is_string(), "a text").get<std::string>(); }
const Json& ReadObject(const Json& json) { return Expect(json, json.is_object(), "an object"); }

std::vector<std::string> ReadStrings(const Json& json) {
    std::vector<std::string> list;
    for (const Json& item : Expect(json, json.is_array(), "a list")) list.push_back(ReadString(item));
    return list;
}

// Calls `read` with the member `key` of `json` when it has one; an absent member keeps the default.
template <class Read>
void IfPresent(const Json& json, const char* key, Read read) {
    // find also returns end() on a value that is not an object, which would pass for an absent
    // member; callers therefore check the container with ReadObject first.
    if (auto found = json.find(key); found != json.end()) read(*found);
}

}  // namespace

void FavoriteItemData::AddFav(const std::string& itemID) {
    if (std::find(FavItemList.begin(), FavItemList.end(), itemID) == FavItemList.end()) FavItemList.push_back(itemID);
}

void FavoriteItemData::RemoveFav(const std::string& itemID) {
    if (auto found = std::find(FavItemList.begin(), FavItemList.end(), itemID); found != FavItemList.end()) {
        FavItemList.erase(found);
    }
}

// The values set here are in place before a document is merged in, and an existing key keeps its
// position. After a load the layers therefore stay in the order Music, Sound, and the day of
// loading comes first in TimeSpent, ahead of the stored days.
LocalSaveData::LocalSaveData() {
    AudioLayerToggle[EAudioLayer::Music] = true;
    AudioLayerToggle[EAudioLayer::Sound] = true;
    ResetSessionTime();
}

LocalSaveData LocalSaveData::New() {
    LocalSaveData data;
    // Set here and not in the constructor, so a loaded document without an install date leaves it
    // empty instead of passing the day of loading off as one.
    data.InstallDate = DateTimeExtensions::GetCurrentUnixTime();
    return data;
}

LocalSaveData::Clock::time_point LocalSaveData::Now() { return ClockHook ? ClockHook() : Clock::now(); }

std::string LocalSaveData::DateText(Clock::time_point time) {
    std::time_t seconds = Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Ten characters and the terminator, as in "31/12/2024", fit with room to spare.
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

long long LocalSaveData::OpenSpanSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now() - startTimeStamp).count();
}

void LocalSaveData::ResetSessionTime() {
    startTimeStamp = Now();
    TodaysDate = DateText(startTimeStamp);
    // A day that already has an entry keeps its booked seconds; a new day gets an explicit 0,
    // which GetTotalTimeSpentToday needs to find.
    if (TimeSpent.count(TodaysDate) == 0) TimeSpent[TodaysDate] = 0;
}

void LocalSaveData::SaveSessionTime() {
    // One clock reading both ends the old span and starts the new one, so no time is lost or
    // counted twice between two readings.
    const Clock::time_point now = Now();
    TimeSpent[TodaysDate] += static_cast<float>(std::chrono::duration_cast<std::chrono::seconds>(now - startTimeStamp).count());
    startTimeStamp = now;
}

std::string LocalSaveData::GetTotalTimeSinceInstall() const {
    double seconds = static_cast<double>(OpenSpanSeconds());
    // With 100 s booked over all days and 50 s open, the sum is 150 s, or 2.5 minutes, and the
    // cast cuts it to "2".
    for (const auto& [day, spent] : TimeSpent) seconds += spent;
    return std::to_string(static_cast<long long>(seconds / 60));
}

std::string LocalSaveData::GetTotalTimeSpentToday() const {
    auto found = TimeSpent.find(DateText(Now()));
    // ResetSessionTime entered TodaysDate, so a missing entry normally means the calendar has
    // moved on since; the open span then belongs to TodaysDate and is not added.
    if (found == TimeSpent.end()) return "0";
    return std::to_string(static_cast<long long>((found->second + static_cast<double>(OpenSpanSeconds())) / 60));
}

std::string LocalSaveData::GetDrawingCompletedToday() const {
    auto found = DrawingsMade.find(DateText(Now()));
    return std::to_string(found == DrawingsMade.end() ? 0 : DistinctCount(found->second));
}

std::string LocalSaveData::GetTotalDrawingCompleted() const {
    std::size_t total = 0;
    // Pages are distinct within a day, not across days: {"a", "a"} on one day and {"a"} on the
    // next make 2.
    for (const auto& [day, ids] : DrawingsMade) total += DistinctCount(ids);
    return std::to_string(total);
}

// Every opening is appended, repeats included; the counting methods drop the repeats.
void LocalSaveData::IncrementDrawingMade(const std::string& id) { DrawingsMade[DateText(Now())].push_back(id); }

std::string LocalSaveData::GetMaximumUsedDrawing() const {
    const std::pair<const std::string, int>* best = nullptr;
    for (const auto& entry : DrawingCountDictionary) {
        // The strict comparison keeps the earlier entry on a tie: for a=3, b=5, c=5 the answer is
        // b.
        if (best == nullptr || entry.second > best->second) best = &entry;
    }
    return best == nullptr ? "0" : best->first;
}

// Each map is built by hand from Json::object(), so an empty one is written as {} and not null,
// which ReadObject would refuse on the next load. Layers are stored under their names, which
// ParseAudioLayer must be able to read back. The order of the assignments below is the order of
// keys in the file.
void to_json(Json& json, const LocalSaveData& data) {
    Json layers = Json::object();
    for (const auto& [layer, on] : data.AudioLayerToggle) layers[std::string(AudioLayerName(layer))] = on;
    Json counts = Json::object();
    for (const auto& [id, count] : data.DrawingCountDictionary) counts[id] = count;
    Json made = Json::object();
    for (const auto& [day, ids] : data.DrawingsMade) made[day] = ids;
    Json spent = Json::object();
    for (const auto& [day, seconds] : data.TimeSpent) spent[day] = CompactJson::Float(seconds);

    json = Json::object();
    json["AudioLayerToggle"] = std::move(layers);
    json["VibrationSetting"] = data.VibrationSetting;
    json["AllowDownload"] = data.AllowDownload;
    json["Autoplay"] = data.Autoplay;
    json["CurrentLanguage"] = data.CurrentLanguage;
    json["MainConfigData"] = data.MainConfigData;
    json["ConfigVersion"] = CompactJson::Float(data.ConfigVersion);
    json["InstallDate"] = data.InstallDate;
    json["DrawingsDone"] = data.DrawingsDone;
    json["DrawingCountDictionary"] = std::move(counts);
    // The braces make an object here, not an array, because each inner pair starts with a string.
    json["FavoriteItems"] = Json{{"FavItemList", data.FavoriteItems.FavItemList}};
    json["FeedbackData"] = Json{{"RatingDone", data.FeedbackData.RatingDone},
                                {"LocalAppSession", data.FeedbackData.LocalAppSession}};
    json["DrawingsMade"] = std::move(made);
    json["TimeSpent"] = std::move(spent);
}

// Members are read in turn straight into `data`, so a throw leaves the earlier ones already
// changed; the record counts only when the whole call returns.
void from_json(const Json& json, LocalSaveData& data) {
    ReadObject(json);
    IfPresent(json, "AudioLayerToggle", [&](const Json& v) {
        for (const auto& [name, on] : ReadObject(v).items()) {
            auto layer = ParseAudioLayer(name);
            // An unknown layer name rejects the whole document instead of being skipped.
            if (!layer) throw std::invalid_argument("unknown audio layer " + name);
            data.AudioLayerToggle[*layer] = ReadBool(on);
        }
    });
    IfPresent(json, "VibrationSetting", [&](const Json& v) { data.VibrationSetting = ReadBool(v); });
    IfPresent(json, "AllowDownload", [&](const Json& v) { data.AllowDownload = ReadBool(v); });
    IfPresent(json, "Autoplay", [&](const Json& v) { data.Autoplay = ReadBool(v); });
    IfPresent(json, "CurrentLanguage", [&](const Json& v) { data.CurrentLanguage = ReadString(v); });
    IfPresent(json, "MainConfigData", [&](const Json& v) { data.MainConfigData = ReadObject(v); });
    IfPresent(json, "ConfigVersion", [&](const Json& v) { data.ConfigVersion = CompactJson::ReadFloat(v); });
    IfPresent(json, "InstallDate", [&](const Json& v) { data.InstallDate = ReadString(v); });
    IfPresent(json, "DrawingsDone", [&](const Json& v) { data.DrawingsDone = CompactJson::ReadInt(v); });
    IfPresent(json, "DrawingCountDictionary", [&](const Json& v) {
        // Entries are merged by key: those already in the record and not named by the document
        // stay.
        for (const auto& [id, count] : ReadObject(v).items()) data.DrawingCountDictionary[id] = CompactJson::ReadInt(count);
    });
    IfPresent(json, "FavoriteItems", [&](const Json& v) {
        IfPresent(ReadObject(v), "FavItemList", [&](const Json& list) { data.FavoriteItems.FavItemList = ReadStrings(list); });
    });
    IfPresent(json, "FeedbackData", [&](const Json& v) {
        IfPresent(ReadObject(v), "RatingDone", [&](const Json& b) { data.FeedbackData.RatingDone = ReadBool(b); });
        // The line above has already checked that `v` is an object, so it is not checked again.
        IfPresent(v, "LocalAppSession", [&](const Json& n) { data.FeedbackData.LocalAppSession = CompactJson::ReadInt(n); });
    });
    IfPresent(json, "DrawingsMade", [&](const Json& v) {
        for (const auto& [day, ids] : ReadObject(v).items()) data.DrawingsMade[day] = ReadStrings(ids);
    });
    IfPresent(json, "TimeSpent", [&](const Json& v) {
        // The 0 the constructor entered for today is replaced when the document has today's
        // seconds, so a second run on one day goes on counting from them.
        for (const auto& [day, seconds] : ReadObject(v).items()) data.TimeSpent[day] = CompactJson::ReadFloat(seconds);
    });
}

}  // namespace wobblo
