// One sound effect as a designer sets it up: the clip, where it plays and how loud, after how long and at
// which pitch. Played through SoundController::Play.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace Classes::Core::Sound {

class SoundData {
public:
    engine::AssetRef<engine::AudioClip> Clip;      // required
    engine::Ref<engine::AudioSource> TargetSource;  // none: a one-shot object that removes itself
    float Volume = 1;                               // 0..1
    float Delay = 0;                                // seconds of real time
    float Pitch = 1;                                // only when playing on TargetSource

    static void Describe(engine::FieldTable<SoundData>& t);
};

}  // namespace Classes::Core::Sound
