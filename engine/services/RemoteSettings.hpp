#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/services/RemoteSettingsValues.hpp"

namespace engine {

// The remote settings service: a JSON object of values fetched once from a server at start, and
// kept in a cache file so that an offline start reads the values of the last fetch. Until the
// fetch ends (and when it fails) the cached values are read; without a cache, every read gives its
// default. A value of the wrong kind reads as the default, with one log line per key and run.
//
// The state belongs to the running engine and starts over with the next one.
class RemoteSettings {
public:
    // Reads the cache, then fetches `url` (on the engine's HTTP client); an empty url only reads
    // the cache. A later call replaces the earlier one.
    static void Start(std::string url, std::filesystem::path cacheFile);

    static bool GetBool(std::string_view key, bool fallback);
    static long long GetInt(std::string_view key, long long fallback);
    static double GetFloat(std::string_view key, double fallback);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static bool HasKey(std::string_view key);

    // True once this run's fetch brought a document.
    static bool IsSynchronised();
    // Raised on the main thread when a fetch brought a document: the values are synchronised.
    static Event<>& Updated();

    // Drops values and listeners (tests; a new engine does it too).
    static void Reset();
};

}  // namespace engine
