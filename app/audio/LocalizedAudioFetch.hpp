#pragma once

#include <functional>

namespace engine {
class Object;
}

namespace wobblo {

// Fills the audio layers' voice-over map with the clips of the current language, downloading them
// through the file manager on behalf of `owner`, and raises ConfigManager's OnAudioCacheSuccess
// (or OnAudioCacheFail). English and a table without voice-over need no download. A language the
// table does not list, or a table that cannot be read, also succeeds at once with the built-in
// clips (and a log line).
class LocalizedAudioFetch {
public:
    static void Fetch(engine::Object* owner, std::function<void()> onSuccess, std::function<void()> onFail,
                      std::function<void(float)> progress);
};

}  // namespace wobblo
