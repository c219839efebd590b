#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioComponent.hpp"
#include "engine/audio/AudioClip.hpp"

namespace wobblo {
class AudioController;
}

namespace wobblo::scenes {

// One of the app's built-in sounds (assets/audio/NAME.ogg, or the folder of the setting
// "asset_dir"), loaded once; music is kept for streaming. Nullptr, with a warning, when it cannot be read.
std::shared_ptr<engine::AudioClip> BuiltInSound(const std::string& name);
std::shared_ptr<engine::AudioClip> BuiltInMusic(const std::string& name);
// The built-in English clip of a spoken name or hint, or nullptr, quietly, when it has none.
std::shared_ptr<engine::AudioClip> BuiltInVoice(const std::string& tag);

// A tagged entry: plays when code triggers `tag`.
AudioComponent TaggedSound(const std::string& tag, std::shared_ptr<engine::AudioClip> clip, float volume = 1.0f,
                           bool loop = false);
// The background music of a scene: its own looping source on the music layer, playing at once.
AudioComponent BackgroundMusic(std::shared_ptr<engine::AudioClip> clip, float volume);

// The sounds every screen plays by tag (taps, tools, the finish and the gate), with the built-in
// English voice-over.
std::vector<AudioComponent> CommonSounds();

// A scene's sound list on an object of its own (the controller owns that object's children).
AudioController* AddSceneAudio(std::vector<AudioComponent> entries);

}  // namespace wobblo::scenes
