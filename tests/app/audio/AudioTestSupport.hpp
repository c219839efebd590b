/*
 * Shared set-up for the audio tests: a fixture that moves the program's stored data to a scratch
 * folder for the length of one test, with helpers that make clips, tagged entries and controllers.
 * A test wraps clips from Clip in entries with Tagged and hands them to MakeController, which
 * returns a controller on an object that is already active.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/audio/AudioController.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "support/AudioSamples.hpp"
#include "support/EngineFixture.hpp"
#include "support/ScratchFolder.hpp"

namespace testsupport {

// An engine on the virtual clock with a save record of its own, for the audio layers.
class AudioTest : public EngineTest {
protected:
    AudioTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblo-audio-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        // The folder is redirected before the store and the save record are dropped, so that what
        // is next read or created belongs to the scratch folder.
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        wobblo::LocalDataManager::Forget();
    }
    ~AudioTest() override {
        wobblo::LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        // Removed last, once the override no longer points at it.
        std::filesystem::remove_all(_root);
    }

    static std::shared_ptr<engine::AudioClip> Clip(float seconds, const std::string& name) {
        return engine::AudioClip::FromSamples(Tone(seconds), 44100, 1, name);
    }

    // A controller on an object of its own, built from `entries` when it becomes active.
    wobblo::AudioController* MakeController(std::vector<wobblo::AudioComponent> entries, bool ownSource = false) {
        engine::SceneObject* object = engine::SceneObject::Create("Audio");
        // Adding the controller to an active object would start it before AudioFiles is filled.
        object->SetActive(false);
        if (ownSource) object->AddComponent<engine::AudioSource>();
        auto* controller = object->AddComponent<wobblo::AudioController>();
        controller->AudioFiles = std::move(entries);
        object->SetActive(true);
        return controller;
    }

    std::filesystem::path _root;
};

// A tagged entry.
inline wobblo::AudioComponent Tagged(std::string tag, std::shared_ptr<engine::AudioClip> clip,
                                     wobblo::EAudioLayer layer = wobblo::EAudioLayer::Sound, bool playOnAwake = false) {
    wobblo::AudioComponent entry;
    entry.CustomTriggerTag = std::move(tag);
    entry.ClipToPlay = std::move(clip);
    entry.AudioLayer = layer;
    entry.PlayOnAwake = playOnAwake;
    entry.DoLoop = false;
    return entry;
}

}  // namespace testsupport
