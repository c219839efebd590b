/*
 * Plays clips through audio sources and compares what a source says of itself with what the mixer
 * counts. Clips made from samples each take a mixer channel, while streamed clips share the one
 * music stream, where the newest takes over. Sound can also be held: a source then only notes what
 * it was asked to do, and opening the system carries that out. Most tests use looping five-second
 * clips, so that a sound does not run out by itself in the middle of a check.
 */
#include "engine/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/encoding/OggVorbis.hpp"
#include "support/AudioSamples.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SceneObject;

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // Sets the clip after the component was added, so play-on-awake finds nothing to start and the
    // source is quiet until the test acts. The scene object owns the source.
    AudioSource& NewSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* source = SceneObject::Create("Source")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLoop(loop);
        return *source;
    }
    static std::shared_ptr<AudioClip> Beep(float seconds = 0.2f) {
        return AudioClip::FromSamples(testsupport::Tone(seconds), 44100, 1, "beep");
    }
};

TEST_F(AudioSourceTest, TheDummyDeviceOpens) {
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_FALSE(AudioSystem::IsSilent());
}

// Sound held back while the first frame goes up: a source asked to play meanwhile counts as
// playing, and reaches the mixer when sound opens, paused if it was paused, not if it was stopped.
TEST_F(AudioSourceTest, ASourcePlayedWhileSoundIsHeldSoundsWhenItOpens) {
    enum class Meanwhile { Nothing, Stopped, Paused };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        // Channels expected on top of the count taken before the source played.
        int channels;
        bool playing;
    };
    const Case cases[] = {
        {"played", Meanwhile::Nothing, 1, true},
        {"played, then stopped", Meanwhile::Stopped, 0, false},
        {"played, then paused", Meanwhile::Paused, 1, false},
    };
    ASSERT_TRUE(AudioSystem::Open());
    for (const Case& c : cases) {
        // Each case starts held again, because the case before ended with sound open.
        AudioSystem::Hold();
        AudioSource& source = NewSource(Beep(5), true);
        // Later counts are compared with this one rather than with zero, so they measure this
        // source alone.
        const int before = AudioSystem::PlayingChannels();
        source.Play();
        EXPECT_TRUE(source.IsPlaying()) << c.name;
        if (c.meanwhile == Meanwhile::Stopped) source.Stop();
        if (c.meanwhile == Meanwhile::Paused) source.Pause();
        EXPECT_EQ(AudioSystem::PlayingChannels(), before) << c.name << ": nothing reaches the mixer while held";
        AudioSystem::Open();
        // The mixer counts a paused channel as playing.
        EXPECT_EQ(AudioSystem::PlayingChannels(), before + c.channels) << c.name;
        EXPECT_EQ(source.IsPlaying(), c.playing) << c.name;
        if (c.meanwhile == Meanwhile::Paused) {
            source.UnPause();
            EXPECT_TRUE(source.IsPlaying()) << c.name << ": it goes on";
        }
        // The clip loops, so without this it would sound on into the next case.
        source.Stop();
    }
}

TEST_F(AudioSourceTest, MusicPlayedWhileSoundIsHeldStartsWhenItOpens) {
    ASSERT_TRUE(AudioSystem::Open());
    AudioSystem::Hold();
    // Encoded in memory, so the test needs no music file.
    auto music = AudioClip::Stream(engine::EncodeOggVorbis(testsupport::Tone(3), 44100, 1), "music");
    ASSERT_TRUE(music);
    AudioSource& source = NewSource(music, true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    AudioSystem::Open();
    EXPECT_TRUE(source.IsPlaying());
    // The stream is asked for by the source's id, which shows that this source holds it and not
    // just that some music plays.
    EXPECT_TRUE(AudioSystem::IsMusicPlaying(source.GetInstanceId()));
}

TEST_F(AudioSourceTest, PlayStopPauseAndResumeShowInIsPlaying) {
    AudioSource& source = NewSource(Beep(5), true);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.ClipLength(), 5.0f);
}

TEST_F(AudioSourceTest, ASourceWithoutAClipPlaysNothing) {
    AudioSource& source = NewSource(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.ClipLength(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
    AudioSource& source = NewSource(Beep(5), true);
    EXPECT_FALSE(source.IsPlaying()) << "the clip came after the source was made";
    // The clip is in place now, so enabling the source again is what sets off play-on-awake, which
    // is on by default.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "a disabled source is quiet";
    // Switched off while the source is disabled, so that the next enabling already finds it off.
    source.SetPlayOnAwake(false);
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
}

// SDL_mixer starts with eight channels, so the system has to allocate more for forty sources to
// sound together.
TEST_F(AudioSourceTest, FortySourcesPlayAtOnceWithoutADrop) {
    std::shared_ptr<AudioClip> clip = Beep(5);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(&NewSource(clip, true));
        sources.back()->Play();
    }
    for (AudioSource* source : sources) EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(AudioSystem::AllocatedChannels(), 40);
    EXPECT_GE(AudioSystem::PlayingChannels(), 40);
}

TEST_F(AudioSourceTest, ASourceWhoseChannelWentToAnotherDoesNotStopThatOne) {
    std::shared_ptr<AudioClip> clip = Beep(5);
    AudioSource& first = NewSource(clip, true);
    first.Play();
    // Gives the channel back, so the second source may be handed the same one. The first must then
    // no longer act on it, or its Stop and Pause below would silence the second.
    first.Stop();
    AudioSource& second = NewSource(clip, true);
    second.Play();
    first.Stop();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldSound) {
    AudioSource& source = NewSource(Beep(5), true);
    source.Play();
    // Taking the clip away must also free the channel, not just change what the source reports.
    source.SetClip(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(AudioSystem::PlayingChannels(), 0);
}

TEST_F(AudioSourceTest, AStreamedClipPlaysOnTheMusicStream) {
    auto music = AudioClip::Stream(engine::EncodeOggVorbis(testsupport::Tone(3), 44100, 1), "music");
    ASSERT_TRUE(music);
    AudioSource& source = NewSource(music, true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(AudioSystem::PlayingChannels(), 0) << "no channel for music";
    // Shares the clip with the first source: who holds the stream depends on the source, not on
    // the clip.
    AudioSource& other = NewSource(music, true);
    other.Play();
    EXPECT_FALSE(source.IsPlaying()) << "the newest music takes the stream over";
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioSourceTest, TheVolumeTweenFadesOverGameTime) {
    AudioSource& source = NewSource(Beep(5), true);
    source.Play();
    engine::tween::Volume(source, 0.0f, 1.0f).SetEase(engine::tween::Ease::Linear);
    // Half of the one-second fade at sixty frames a second. With linear easing the volume has gone
    // from 1 to 0.5, and the tolerance allows about three frames either way.
    engine.RunFrames(30);
    EXPECT_NEAR(source.GetVolume(), 0.5f, 0.05f);
    // 70 frames in all, past the end of the fade, so the volume must be exactly the target.
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a fade does not stop the sound";
}

}  // namespace
