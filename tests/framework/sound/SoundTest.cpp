// The sound service and its two helpers: the mute switch stored as "Muted" and in force at the next launch,
// a mute that is not saved, one-shot objects and their lifetime, sounds on a given source, a missing clip;
// the loop that finishes its pass on Stop and carries on when played again, silent while time stands still;
// and a sound played each time an animator state is entered.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "framework/sound/LoopableSoundFx.h"
#include "framework/sound/PlaySoundOnAnimatorStateEnter.h"
#include "framework/sound/SoundController.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;
using namespace Classes::Core::Sound;

namespace {

// A constant level is enough because the tests look only at length and playback state. The number
// of samples is seconds times rate, so 2 s at 1000 gives 2000 samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 1000) {
    return AudioClip::FromSamples("tone", std::vector<float>(static_cast<size_t>(seconds * rate), 0.25f), 1, rate);
}

class SoundTest : public tipsy::test::AnimatorFixture {
protected:
    // The store is pointed at a file in the temporary directory to keep tests away from real
    // settings. The listener's pause is static state, so it is reset here and again in TearDown.
    void SetUp() override {
        AnimatorFixture::SetUp();
        SettingsStore::SetDefaultPath(TempDir() / "settings.db");
        AudioListener::setPause(false);
    }
    void TearDown() override {
        AudioListener::setPause(false);
        SettingsStore::SetDefaultPath({});
        AnimatorFixture::TearDown();
    }
    // A new launch: the store read again from its file, the sound service created afresh.
    SoundController* Launch() {
        // Inactive services are included and their whole objects destroyed at once, so that
        // Instance below cannot hand back an old one.
        for (auto* old : scene.FindObjectsOfType<SoundController>(true)) scene.DestroyImmediate(old->gameObject());
        SettingsStore::SetDefaultPath({});
        SettingsStore::SetDefaultPath(TempDir() / "settings.db");
        // The pause flag outlives the service. Clearing it means that a mute seen after a launch
        // can only have come from the store.
        AudioListener::setPause(false);
        return SoundController::Instance();
    }
    // One-shots are recognised by their object name. The pointers are good only until those
    // objects are destroyed, so call this again after stepping instead of keeping the result.
    std::vector<GameObject*> OneShots() {
        std::vector<GameObject*> found;
        for (auto* s : scene.FindObjectsOfType<AudioSource>(true))
            if (s->gameObject()->name() == SoundController::OneShotName) found.push_back(s->gameObject());
        return found;
    }
    // A loop over a source of a 2 s clip that does not start by itself.
    LoopableSoundFx* MakeLoop() {
        auto* source = scene.CreateGameObject("Music")->AddComponent<AudioSource>();
        // Without this the source could start by itself, and the tests could not tell that from a
        // start made by the loop's Play.
        source->PlayOnAwake = false;
        source->Clip.Target = Tone(2);
        auto* loop = source->gameObject()->AddComponent<LoopableSoundFx>();
        loop->AudioSource = source;
        return loop;
    }
    // The pitch of 1.5 differs from the default of 1 on purpose: it shows whether a sound's pitch
    // was passed on to the source or ignored.
    SoundData Sound(float seconds, float delay = 0) {
        SoundData d;
        d.Clip.Target = Tone(seconds);
        d.Delay = delay;
        d.Volume = 0.5f;
        d.Pitch = 1.5f;
        return d;
    }
};

TEST_F(SoundTest, MutingIsStoredAndInForceAtTheNextLaunch) {
    SoundController* sound = Launch();
    EXPECT_FALSE(sound->IsMuted()) << "a fresh install starts with sound";
    sound->SwitchMuted();
    EXPECT_TRUE(AudioListener::pause());
    // The fallback of -1 tells a missing key apart from a stored 0 or 1.
    EXPECT_TRUE(SettingsStore::Default().GetInt("Muted", -1) == 1);

    SoundController* next = Launch();
    EXPECT_TRUE(next->IsMuted()) << "the stored mute holds from the start of the next launch";
    next->SwitchMuted();
    // The second switch must be saved as well: a third launch reads the store again and starts
    // with sound.
    EXPECT_FALSE(Launch()->IsMuted());
}

TEST_F(SoundTest, MuteWithoutSavingLastsUntilTheStoredStateIsApplied) {
    SoundController* sound = Launch();
    sound->MuteWithoutSaving();
    EXPECT_TRUE(sound->IsMuted());
    EXPECT_EQ(SettingsStore::Default().GetInt("Muted", -1), 0) << "the store keeps what the player chose";
    // Applies what the store holds, here 0, and so ends the unsaved mute without a new launch.
    sound->InvalidateMuteState();
    EXPECT_FALSE(sound->IsMuted());
    sound->MuteWithoutSaving();
    EXPECT_FALSE(Launch()->IsMuted());
}

TEST_F(SoundTest, ADelayedOneShotFollowsTheCameraAndGoesAfterItsClipAndAMargin) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->setTag("MainCamera");
    // A position away from the origin, so the height of 4 checked below shows that the one-shot
    // sits at the camera.
    cam->transform()->setPosition({3, 4, 5});
    SoundController* sound = Launch();

    sound->Play(Sound(0.3f, 0.5f));
    StepSeconds(0.45f);
    EXPECT_TRUE(OneShots().empty()) << "nothing before the delay";
    // 0.45 s and 0.1 s make 0.55 s, just past the 0.5 s delay.
    StepSeconds(0.1f);
    ASSERT_EQ(OneShots().size(), 1u);
    GameObject* shot = OneShots()[0];
    EXPECT_EQ(shot->transform()->parent(), cam->transform());
    EXPECT_NEAR(shot->transform()->position().y, 4, 1e-4f);
    auto* source = shot->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->Volume, 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch, 1) << "a one-shot keeps the default pitch";
    EXPECT_FALSE(source->Loop);

    StepSeconds(0.4f);  // less than the clip's 0.3 s and the 0.2 s margin since it appeared
    EXPECT_EQ(OneShots().size(), 1u);
    // The one-shot appeared at about 0.5 s and lasts 0.3 s plus the 0.2 s margin, so until about
    // 1.0 s. It is still there at 0.95 s and gone at 1.05 s.
    StepSeconds(0.1f);
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(SoundTest, ASoundOnItsOwnSourceTakesClipPitchAndVolumeAndAMissingClipIsRefused) {
    SoundController* sound = Launch();
    auto* source = scene.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    SoundData d = Sound(1);
    d.TargetSource = source;
    sound->Play(d);
    EXPECT_TRUE(source->isPlaying()) << "no delay: played inside the call";
    EXPECT_EQ(source->Clip.get(), d.Clip.get());
    EXPECT_FLOAT_EQ(source->Pitch, 1.5f);
    EXPECT_FLOAT_EQ(source->Volume, 0.5f);
    // With a target source given, the sound plays on that source and no one-shot object is made.
    EXPECT_TRUE(OneShots().empty());

    SoundData empty;
    sound->Play(empty);
    sound->Play(nullptr);
    // Both refusals write the same message, one for a sound without a clip and one for no sound at
    // all.
    EXPECT_EQ(log.Count("sound == null || sound.Clip == null"), 2);
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(SoundTest, AStoppedLoopFinishesItsPassAndPlayingAgainCarriesOnWithoutARestart) {
    LoopableSoundFx* loop = MakeLoop();
    AudioSource* source = loop->AudioSource.get();
    loop->Play();
    EXPECT_TRUE(loop->IsActive());
    EXPECT_TRUE(source->isPlaying() && source->Loop);

    StepSeconds(1.5f);
    // Stop does not cut the sound off. It turns looping off and leaves a delayed stop pending,
    // which a later Play has to cancel.
    loop->Stop();
    EXPECT_FALSE(source->Loop) << "the pass plays to its end";
    EXPECT_TRUE(loop->IsStopPending());
    StepSeconds(0.3f);
    loop->Play();
    EXPECT_FALSE(loop->IsStopPending());
    EXPECT_TRUE(source->Loop);
    EXPECT_NEAR(source->time(), 1.8f, 0.05f) << "no restart";
    // From 1.8 s this goes to 2.8 s, which is 0.8 s into the second pass. The first stop would
    // have come due around 2.1 s, so a source still playing here proves it was cancelled.
    StepSeconds(1.0f);
    EXPECT_TRUE(source->isPlaying()) << "the cancelled stop never ran";

    loop->Stop();  // at 0.8 s into the second pass: the stop is due 1.3 s later
    // 0.8 s plus 1.15 s is 1.95 s, just short of the end of the 2 s clip.
    StepSeconds(1.15f);
    EXPECT_TRUE(source->isPlaying()) << "the last pass is still playing";
    StepSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying()) << "the pass has ended";
    // Only 1.25 s have gone by since Stop. The clip is over, but the delayed stop at 1.3 s has yet
    // to run, and the next step to 1.35 s passes it.
    EXPECT_TRUE(loop->IsStopPending());
    StepSeconds(0.1f);
    EXPECT_FALSE(loop->IsStopPending());
}

TEST_F(SoundTest, ALoopFallsSilentWhileTimeStandsStillAndStartsAgainFromTheTop) {
    LoopableSoundFx* loop = MakeLoop();
    AudioSource* source = loop->AudioSource.get();
    loop->Play();
    StepSeconds(0.5f);
    Time::setTimeScale(0);
    // The loop notices the time scale only when a frame runs, so each change needs a step before
    // it can be checked.
    Step();
    EXPECT_FALSE(source->enabled());
    EXPECT_FALSE(source->isPlaying());
    Time::setTimeScale(1);
    Step();
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(source->isPlaying());
    // The source had reached about 0.5 s. A position near zero shows that it was started anew and
    // not resumed.
    EXPECT_LT(source->time(), 0.05f);

    // Only the loop's reference is cleared. The local pointer still reaches the source, to show
    // that the loop no longer disables it.
    loop->AudioSource = {};
    Time::setTimeScale(0);
    Step();
    EXPECT_TRUE(source->enabled()) << "without its source the loop does nothing";
}

TEST_F(SoundTest, AStateWithASoundPlaysItEachTimeItIsEntered) {
    WriteClip("a.json", 1, true, 0, 0);
    std::string error;
    // The controller below names its clip by path, so the tone has to exist as a real file before
    // the character is made.
    ASSERT_TRUE(Tone(0.2f, 8000)->SaveWav(TempDir() / "step.wav", error)) << error;
    Write("s.controller.json", R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Back", "type": "Trigger"}],
      "states": [
        {"name": "Idle", "clip": "a.json"},
        {"name": "Walk", "clip": "a.json", "behaviours": [
          {"type": "PlaySoundOnAnimatorStateEnter", "Sound": {"Clip": "step.wav", "Volume": 0.4}}]}],
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Back"}], "duration": 0}]})");
    Animator* a = MakeCharacter("s.controller.json");
    Launch();
    Step(3);
    EXPECT_TRUE(OneShots().empty()) << "the state without a sound plays none";

    a->SetTrigger("Go");
    Step(2);
    ASSERT_EQ(OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(OneShots()[0]->GetComponent<AudioSource>()->Volume, 0.4f);
    Step(10);
    EXPECT_EQ(OneShots().size(), 1u) << "staying in the state plays nothing more";

    // Longer than the 0.2 s clip and the 0.2 s margin together, so the first one-shot is gone
    // before the state is entered again. Otherwise the final count would be 2.
    StepSeconds(0.5f);
    a->SetTrigger("Back");
    Step(2);
    a->SetTrigger("Go");
    Step(2);
    EXPECT_EQ(OneShots().size(), 1u) << "the first one has gone, the second entry made a new one";
    EXPECT_EQ(a->GetBehaviour<PlaySoundOnAnimatorStateEnter>()->Sound.Clip.Path, "step.wav");
}

}  // namespace
