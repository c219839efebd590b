/*
 * Plays one clip on one audio source, at a volume shared by all players through AudioController.
 * Every operation obtains the source through GetAudioSource and does nothing to it when there is
 * none. Fades run as tasks that wait for a volume tween to end.
 */
#include "app/audio/AudioBase.hpp"

#include "app/audio/AudioController.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/core/Engine.hpp"

namespace wobblo {

engine::AudioSource* AudioBase::GetAudioSource() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    return _audioSource.Get();
}

void AudioBase::PlayAudio() {
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) return;
    source->SetClip(audioClip);
    // Set at every play, which also undoes the zero volume StopAudio leaves behind.
    source->SetVolume(AudioController::Volume);
    source->Play();
}

void AudioBase::StopAudio() {
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) return;
    source->SetVolume(0);
    source->Stop();
}

void AudioBase::PauseAudio() {
    if (engine::AudioSource* source = GetAudioSource()) source->Pause();
}

void AudioBase::ResumeAudio() {
    if (engine::AudioSource* source = GetAudioSource()) source->UnPause();
}

void AudioBase::SetAudioVolume(float Volume0to1) {
    // Stored before the source is looked up, so the shared volume changes even for a player
    // without one.
    AudioController::Volume = Volume0to1;
    if (engine::AudioSource* source = GetAudioSource()) source->SetVolume(Volume0to1);
}

void AudioBase::FadeInAudio() { StartTask(FadeIn()); }

void AudioBase::FadeOutAudio() { StartTask(FadeOut()); }

engine::Task AudioBase::FadeIn() {
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) co_return;
    // A silent start is made only for a source at rest; one already playing fades from its present
    // volume.
    if (!source->IsPlaying()) {
        source->SetVolume(0);
        source->Play();
    }
    engine::tween::Tween fade = engine::tween::Volume(*source, AudioController::Volume, AudioController::AudioFadeInDelay);
    co_await engine::WaitUntil([fade] { return !fade.IsActive(); });
}

engine::Task AudioBase::FadeOut() {
    engine::AudioSource* source = GetAudioSource();
    if (source == nullptr) co_return;
    // Only the volume is lowered; Stop is not called here.
    engine::tween::Tween fade = engine::tween::Volume(*source, 0.0f, AudioController::AudioFadeOutDelay);
    co_await engine::WaitUntil([fade] { return !fade.IsActive(); });
}

}  // namespace wobblo
