// Audio tests: a live scene on the virtual clock with a content folder of freshly written WAV clips, and the
// output on SDL's dummy driver. Global switches are reset around each test.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class AudioTest : public SceneTest {
protected:
    void SetUp() override {
        engine::AssetDatabase::SetContentRoot(TempDir());
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
    }
    void TearDown() override {
        scene.Clear();
        engine::AudioListener::setPause(false);
        engine::AudioListener::setVolume(1);
        engine::AssetDatabase::SetContentRoot("content");
    }

    // A sine tone of `seconds` written to the content folder as 16-bit PCM, faded in and out.
    static std::vector<float> Tone(float seconds, float hz, int rate = 22050) {
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * i / rate);
        return s;
    }
    std::shared_ptr<engine::AudioClip> WriteClip(const std::string& path, float seconds, float hz = 440) {
        auto clip = engine::AudioClip::FromSamples(path, Tone(seconds, hz), 1, 22050);
        std::filesystem::create_directories((TempDir() / path).parent_path());
        std::string error;
        EXPECT_TRUE(clip->SaveWav(TempDir() / path, error)) << error;
        return engine::AssetDatabase::Load<engine::AudioClip>(path);
    }
    engine::AudioSource* NewSource(const std::shared_ptr<engine::AudioClip>& clip,
                                   const char* name = "Speaker") {
        auto* source = scene.CreateGameObject(name)->AddComponent<engine::AudioSource>();
        source->PlayOnAwake = false;
        source->Clip = engine::AssetRef<engine::AudioClip>{clip, clip ? clip->Path : ""};
        return source;
    }
    // Frames of dt until the source stops playing; the game time that took (capped at `limit`).
    float SecondsUntilSilent(engine::AudioSource* source, float limit = 10, float dt = 1.0f / 100) {
        float start = engine::Time::realtimeSinceStartup();
        while (source->isPlaying() && engine::Time::realtimeSinceStartup() - start < limit) Step(1, dt);
        return engine::Time::realtimeSinceStartup() - start;
    }
    static engine::AudioDevice& Device() { return engine::AudioDevice::Get(); }
};

}  // namespace tipsy::test
