/*
 * Turns each play request into a scheduled call that works on its own copy of the record, then
 * sets up either the record's source or a temporary object. Muting goes through the audio
 * listener's global pause, which is also what IsMuted reads, so the live state and the stored one
 * can differ after MuteWithoutSaving. Awake brings the two together again from the stored value.
 */
#include "framework/sound/SoundController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/flow/GameScheduler.h"
#include "framework/storage/GameDatabaseController.h"

namespace Classes::Core::Sound {

void SoundData::Describe(engine::FieldTable<SoundData>& t) {
    t.Field("Clip", &SoundData::Clip);
    t.Field("TargetSource", &SoundData::TargetSource);
    t.Field("Volume", &SoundData::Volume);
    t.Field("Delay", &SoundData::Delay);
    t.Field("Pitch", &SoundData::Pitch);
}

void SoundController::Awake() {
    InvalidateMuteState();
}

void SoundController::Play(const SoundData* sound) {
    if (!sound || !sound->Clip) {
        engine::Log::Info("sound == null || sound.Clip == null");
        return;
    }
    // Which way it plays is settled now, from the source set at the moment of the call.
    SoundData copy = *sound;
    if (copy.TargetSource) {
        // Captured by value, because the caller's record may be changed or gone by the time the
        // delay is over.
        GameScheduler::Schedule(copy.Delay, [copy] { PlayOnSource(copy); });
    } else {
        GameScheduler::Schedule(copy.Delay, [copy] { PlayOneShot(copy); });
    }
}

void SoundController::PlayOnSource(const SoundData& sound) {
    engine::AudioSource* source = sound.TargetSource.get();
    if (!source) return;  // destroyed during the delay
    source->Clip = sound.Clip;
    source->Pitch = sound.Pitch;
    source->Volume = sound.Volume;
    source->Play();
}

void SoundController::PlayOneShot(const SoundData& sound) {
    engine::GameObject* go = engine::CreateGameObject(OneShotName);
    if (!go) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* cameraTransform = camera->transform();
        // As a child of the camera the object moves with it, and the position set next makes it
        // start exactly there.
        go->transform()->SetParent(cameraTransform);
        go->transform()->setPosition(cameraTransform->position());
    }
    auto* source = go->AddComponent<engine::AudioSource>();
    source->Clip = sound.Clip;
    source->Volume = sound.Volume;
    source->PlayOnAwake = true;
    source->Loop = false;
    engine::Ref<engine::GameObject> object = go;
    // A 1.5 s clip gives the object 1.7 s. The Ref covers an object destroyed earlier, for example
    // together with its camera.
    GameScheduler::Schedule(sound.Clip->length() + OneShotExtraLife, [object] {
        if (object) engine::Destroy(object.get());
    });
    source->Play();
}

bool SoundController::IsMuted() const {
    return engine::AudioListener::pause();
}

void SoundController::SetIsMuted(bool value) {
    engine::AudioListener::setPause(value);
    Storage::GameDatabaseController::Database().SetBool(MutedKey, value);
}

void SoundController::SwitchMuted() {
    // Flips the live pause, not the stored value: after MuteWithoutSaving this unmutes and stores
    // false.
    SetIsMuted(!engine::AudioListener::pause());
}

void SoundController::MuteWithoutSaving() {
    engine::AudioListener::setPause(true);
}

void SoundController::InvalidateMuteState() {
    Storage::IGameDatabase& db = Storage::GameDatabaseController::Database();
    // The key is tested first so that a missing one counts as unmuted; SetIsMuted then stores
    // that, so the key exists from here on.
    SetIsMuted(db.ContainsKey(MutedKey) && db.GetBool(MutedKey));
}

}  // namespace Classes::Core::Sound

TIPSY_COMPONENT(Classes::Core::Sound::SoundController);
