#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wobblo::content {

// Spoken clips kept between runs, by a hash of everything that made them: speech synthesis is
// the slow part of making the sample, and the same words in the same voice give the same bytes.
// The folder is WOBBLO_SPEECH_CACHE, else $XDG_CACHE_HOME/wobblo-content/speech (or
// ~/.cache/...); WOBBLO_SPEECH_CACHE set to the empty text turns the cache off.
class SpeechCache {
public:
    explicit SpeechCache(std::filesystem::path folder) : _folder(std::move(folder)) {}
    static SpeechCache FromEnvironment();

    // The bytes stored under `key`, or none.
    std::optional<std::vector<std::uint8_t>> Find(const std::string& key) const;
    // Best effort: a cache that cannot be written only makes the next run slower.
    void Store(const std::string& key, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path PathOf(const std::string& key) const;
    std::filesystem::path _folder;
};

}  // namespace wobblo::content
