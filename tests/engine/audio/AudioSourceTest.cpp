// Audio sources on SDL's dummy driver: a sound plays on a mixer channel for exactly its length of game time,
// pitch changes both the rendered sound and how long it plays, volume, mute and the listener's pause reach
// the mixer, delays, loops, one-shots, and a game without an output device that still keeps time.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

#include "tests/engine/audio/AudioFixture.h"

using namespace engine;
using tipsy::test::AudioTest;

namespace {

// Rising zero crossings of the first output channel of a rendered sound: the number of cycles it holds.
int Cycles(const AudioChunk& chunk, int channels) {
    auto* s = reinterpret_cast<const std::int16_t*>(chunk.Bytes.data());
    int cycles = 0;
    for (int f = 1; f < chunk.Frames; ++f)
        if (s[(f - 1) * channels] < 0 && s[f * channels] >= 0) ++cycles;
    return cycles;
}

}  // namespace

TEST_F(AudioTest, PlaysOnTheDummyDriverForTheClipsLength) {
    auto clip = WriteClip("sounds/beep.wav", 0.5f);
    ASSERT_TRUE(clip);
    AudioSource* source = NewSource(clip);
    source->Play();

    ASSERT_TRUE(Device().isOpen());
    EXPECT_EQ(Device().driver(), "dummy");
    int channel = source->mainVoice().channel();
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Device().IsMixing(channel));
    EXPECT_TRUE(source->isPlaying());

    StepSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 0.02f);
    EXPECT_TRUE(Device().IsMixing(channel));
    StepSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->mainVoice().channel(), -1);
    EXPECT_FALSE(Device().IsMixing(channel));  // the mixer is halted with the sound, not left to run on
    EXPECT_EQ(Device().busyChannelCount(), 0);
}

TEST_F(AudioTest, PitchResamplesTheSoundAndScalesHowLongItPlays) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f, 441);
    struct Case {
        float pitch;
        float seconds;
    };
    const Case cases[] = {{1, 0.5f}, {2, 0.25f}, {0.5f, 1.0f}, {1.5f, 0.3333f}};
    int cyclesAtOne = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = NewSource(clip);
        source->Pitch = c.pitch;
        source->Play();
        const AudioChunk* chunk = source->mainVoice().chunk();
        ASSERT_NE(chunk, nullptr);
        // Same cycles in fewer frames: the tone really is higher, not just cut short.
        EXPECT_NEAR(chunk->Frames, c.seconds * Device().frequency(), 2.0);
        int cycles = Cycles(*chunk, Device().outputChannels());
        if (c.pitch == 1) cyclesAtOne = cycles;
        EXPECT_NEAR(cycles, cyclesAtOne, 1);
        EXPECT_NEAR(SecondsUntilSilent(source), c.seconds, 0.015f);
    }
    EXPECT_NEAR(cyclesAtOne, 220, 1);
}

TEST_F(AudioTest, ChangingPitchWhilePlayingGoesOnFromTheSamePoint) {
    auto clip = WriteClip("sounds/tone.wav", 1.0f);
    AudioSource* source = NewSource(clip);
    source->Play();
    StepSeconds(0.5f, 0.01f);
    source->Pitch = 2;
    Step(1, 0.01f);
    EXPECT_NEAR(source->time(), 0.52f, 0.011f);  // the new frame ran at twice the rate
    EXPECT_NEAR(source->mainVoice().chunk()->Frames, 0.5f * Device().frequency(), 2.0);
    EXPECT_NEAR(SecondsUntilSilent(source), 0.24f, 0.015f);
}

TEST_F(AudioTest, OutOfRangePitchIsNamedOnceAndClamped) {
    auto clip = WriteClip("sounds/tone.wav", 0.2f);
    AudioSource* source = NewSource(clip, "Siren");
    source->Pitch = -1;
    source->Play();
    source->Play();
    EXPECT_EQ(log.Count("AudioSource on \"Siren\": pitch -1 is outside 0.05..8; playing at 0.05"), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, VolumeListenerVolumeAndMuteReachTheMixer) {
    auto clip = WriteClip("sounds/tone.wav", 2.0f);
    AudioSource* source = NewSource(clip);
    source->Volume = 0.5f;
    source->Play();
    int channel = source->mainVoice().channel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 64);

    AudioListener::setVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    AudioListener::setVolume(1);

    source->Volume = 1;
    Step();
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);

    // A muted source is silent but its time runs on.
    source->Mute = true;
    Step();
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_NEAR(SecondsUntilSilent(source), 2.0f - 2.0f / 60, 0.03f);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySoundUntilLifted) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f);
    AudioSource* source = NewSource(clip);
    source->Play();
    StepSeconds(0.2f, 0.01f);
    int channel = source->mainVoice().channel();

    AudioListener::setPause(true);
    EXPECT_EQ(Mix_Paused(channel), 1);
    StepSeconds(1.0f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.011f);

    // A sound started while paused is held from its first sample.
    AudioSource* other = NewSource(clip, "Other");
    other->Play();
    EXPECT_EQ(Mix_Paused(other->mainVoice().channel()), 1);

    AudioListener::setPause(false);
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_NEAR(SecondsUntilSilent(source), 0.3f, 0.015f);
}

TEST_F(AudioTest, DelayedPlayWaitsInUnscaledTime) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f);
    AudioSource* source = NewSource(clip);
    Time::setTimeScale(0);  // sounds run on unscaled time
    source->PlayDelayed(0.3f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.25f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->mainVoice().channel(), -1);  // nothing reaches the mixer before the delay is over

    StepSeconds(0.1f, 0.01f);
    ASSERT_GE(source->mainVoice().channel(), 0);
    EXPECT_TRUE(Device().IsMixing(source->mainVoice().channel()));
    EXPECT_NEAR(source->time(), 0.05f, 0.011f);
    EXPECT_NEAR(SecondsUntilSilent(source), 0.45f, 0.015f);
    Time::setTimeScale(1);
}

TEST_F(AudioTest, LoopKeepsPlayingAndFinishesItsPassWhenTurnedOff) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f);
    AudioSource* source = NewSource(clip);
    source->Loop = true;
    source->Play();
    int channel = source->mainVoice().channel();
    StepSeconds(2.2f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.011f);
    EXPECT_TRUE(Device().IsMixing(channel));
    EXPECT_EQ(source->mainVoice().channel(), channel);  // the mixer repeats it; no restart per pass

    source->Loop = false;  // the pass under way plays to its end
    EXPECT_NEAR(SecondsUntilSilent(source), 0.3f, 0.015f);

    // Looping turned on after a part-way start still repeats.
    source->Loop = false;
    source->Play();
    source->setTime(0.4f);
    source->Loop = true;
    StepSeconds(1.0f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 0.011f);
    EXPECT_TRUE(Device().IsMixing(source->mainVoice().channel()));
}

TEST_F(AudioTest, OneShotsOverlapTheMainSoundAndStopWithIt) {
    auto longClip = WriteClip("sounds/long.wav", 1.0f);
    auto shortClip = WriteClip("sounds/short.wav", 0.3f);
    AudioSource* source = NewSource(longClip);
    source->Play();
    source->PlayOneShot(shortClip, 0.5f);
    source->PlayOneShot(shortClip);
    EXPECT_EQ(Device().busyChannelCount(), 3);
    StepSeconds(0.5f, 0.01f);
    EXPECT_EQ(Device().busyChannelCount(), 1);  // the one-shots ended and gave back their channels
    EXPECT_NEAR(source->time(), 0.5f, 0.011f);  // and did not touch the main sound

    source->Stop();
    source->PlayOneShot(longClip);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Device().busyChannelCount(), 0);
}

TEST_F(AudioTest, PlayClipAtPointCleansUpAfterItself) {
    auto clip = WriteClip("sounds/pop.wav", 0.4f);
    AudioSource* source = AudioSource::PlayClipAtPoint(clip, Vector3(1, 2, 3), 0.8f);
    ASSERT_NE(source, nullptr);
    GameObject* go = scene.Find("One shot audio");
    ASSERT_EQ(go, source->gameObject());
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.35f, 0.01f);
    EXPECT_NE(scene.Find("One shot audio"), nullptr);
    StepSeconds(0.1f, 0.01f);
    EXPECT_EQ(scene.Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    auto clip = WriteClip("sounds/tone.wav", 1.0f);
    AudioSource* source = NewSource(clip, "Radio");
    source->PlayOnAwake = true;
    source->setEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on \"Radio\": cannot play while disabled or inactive"));

    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.5f, 0.01f);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Device().busyChannelCount(), 0);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, PauseHoldsTheSourceAndANewClipStopsTheOldOne) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f);
    auto other = WriteClip("sounds/other.wav", 0.5f);
    AudioSource* source = NewSource(clip);
    source->Play();
    StepSeconds(0.2f, 0.01f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Mix_Paused(source->mainVoice().channel()), 1);
    StepSeconds(0.5f, 0.01f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SecondsUntilSilent(source), 0.3f, 0.015f);

    source->Play();
    source->Clip = AssetRef<AudioClip>{other, other->Path};
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, WithoutAnOutputDeviceSoundsKeepTimeSilently) {
    auto clip = WriteClip("sounds/tone.wav", 0.5f);
    Device().Close();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    AudioSource* source = NewSource(clip);
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(Device().isOpen());
    EXPECT_EQ(source->mainVoice().channel(), -1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SecondsUntilSilent(source), 0.5f, 0.015f);
    source->Play();
    EXPECT_EQ(log.Count("AudioDevice: no audio output ("), 1);  // one warning, not one per sound
    EXPECT_EQ(log.Count("the game runs silent"), 1);

    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    Device().Close();
    source->Play();
    EXPECT_TRUE(Device().isOpen());
    EXPECT_GE(source->mainVoice().channel(), 0);
}
