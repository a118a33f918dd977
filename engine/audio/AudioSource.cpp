/*
 * Drives one main voice and a list of one-shot voices from the component's public fields. Play
 * calls hand a voice its clip and a snapshot of the settings; from then on Update pushes the
 * current fields into every voice, moves it on and drops what has ended. Stopping and pausing act
 * on the main voice and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

TIPSY_COMPONENT(engine::AudioSource);

namespace engine {
namespace {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

void AudioSource::Describe(FieldTable<AudioSource>& t) {
    t.Field("Clip", &AudioSource::Clip);
    t.Field("Volume", &AudioSource::Volume);
    t.Field("Pitch", &AudioSource::Pitch);
    t.Field("Loop", &AudioSource::Loop);
    t.Field("PlayOnAwake", &AudioSource::PlayOnAwake);
    t.Field("Mute", &AudioSource::Mute);
}

bool AudioSource::CanPlay(const char* what) {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (scene && scene->RunsLifecycle() && isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on \"" + name() + "\": cannot " + what + " while disabled or inactive");
    return false;
}

// Both settings builders clamp the pitch themselves, so the play calls use this only for its error
// message. With Pitch at 20 the sound plays at 8 and the error appears once; changing Pitch to 30
// reports again.
float AudioSource::ValidPitch() {
    float pitch = std::clamp(Pitch, kMinPitch, kMaxPitch);
    if (pitch != Pitch && Pitch != reportedPitch) {
        Log::Error("AudioSource on \"" + name() + "\": pitch " + Number(Pitch) + " is outside " +
                   Number(kMinPitch) + ".." + Number(kMaxPitch) + "; playing at " + Number(pitch));
        reportedPitch = Pitch;
    }
    return pitch;
}

AudioVoice::Settings AudioSource::MainSettings() const {
    return {Mute ? 0.0f : std::clamp(Volume, 0.0f, 1.0f), std::clamp(Pitch, kMinPitch, kMaxPitch), Loop};
}

// Starts from the main settings, so Mute and Pitch reach one-shots too. Volume 0.5 with a scale of
// 3 gives 1.5, cut to 1. Loop is forced off, or the one-shot would never end and leave the list.
AudioVoice::Settings AudioSource::OneShotSettings(float volumeScale) const {
    AudioVoice::Settings s = MainSettings();
    s.Volume = std::clamp(s.Volume * volumeScale, 0.0f, 1.0f);
    s.Loop = false;
    return s;
}

void AudioSource::Play() {
    PlayDelayed(0);
}

// A refused call leaves the main sound as it was, while a missing clip stops it; one-shots go on
// in both cases. A negative delay counts as 0.
void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay("play")) return;
    if (!Clip) {
        Log::Warning("AudioSource on \"" + name() + "\": nothing to play (no clip)");
        main.Stop();
        return;
    }
    ValidPitch();
    main.Start(Clip.Target, MainSettings(), std::max(0.0f, seconds));
}

void AudioSource::Stop() {
    main.Stop();
    oneShots.clear();
}

// Only voices playing now are held: a sound started after this call plays at once.
void AudioSource::Pause() {
    main.SetPaused(true);
    for (auto& s : oneShots) s.Voice->SetPaused(true);
}

void AudioSource::UnPause() {
    main.SetPaused(false);
    for (auto& s : oneShots) s.Voice->SetPaused(false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on \"" + name() + "\": PlayOneShot without a clip");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    ValidPitch();
    // The voice sits behind a pointer because it can be neither copied nor moved, while the vector
    // moves its elements. The scale is kept so that Update can combine it with later changes of
    // Volume.
    OneShot shot{std::make_unique<AudioVoice>(), std::max(0.0f, volumeScale)};
    shot.Voice->Start(std::move(clip), OneShotSettings(shot.VolumeScale), 0);
    oneShots.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
    if (main.playing()) return true;
    return std::any_of(oneShots.begin(), oneShots.end(), [](const OneShot& s) { return s.Voice->playing(); });
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    Scene* scene = Scene::Active();
    if (!clip || !scene) return nullptr;
    GameObject* go = scene->CreateGameObject("One shot audio");
    go->transform()->setPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->Clip = AssetRef<AudioClip>{clip, clip->Path};
    source->Volume = volume;
    source->destroyWhenDone = true;
    source->Play();
    return source;
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

// Held sounds are dropped as well, so enabling the source again never resumes one part-way.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    // Audio runs on unscaled time: a time scale of 0 does not hold sounds, the listener's pause does.
    const float dt = AudioDevice::Get().paused() ? 0.0f : Time::unscaledDeltaTime();
    // This comes before the settings are applied, so they never reach a voice whose clip has been
    // replaced. The new clip waits for a Play call.
    if (main.active() && main.clip() != Clip.get()) main.Stop();  // a new clip silences the old one
    main.Apply(MainSettings());
    main.Advance(dt);
    for (auto& s : oneShots) {
        s.Voice->Apply(OneShotSettings(s.VolumeScale));
        s.Voice->Advance(dt);
    }
    std::erase_if(oneShots, [](const OneShot& s) { return !s.Voice->active(); });
    // A held voice is still active, so pausing does not destroy a temporary object early. The flag
    // is cleared first so that destruction is requested once.
    if (destroyWhenDone && !main.active() && oneShots.empty()) {
        destroyWhenDone = false;
        gameObject()->scene()->Destroy(gameObject());
    }
}

}  // namespace engine
