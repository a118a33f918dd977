// The scene-wide sound service: plays SoundData records, on their own source or on a temporary one-shot
// object that follows the main camera, and holds the game's mute switch. The switch is the engine's global
// audio pause, kept under "Muted" in the settings store so that a mute chosen once holds at every launch.
#pragma once

#include "framework/flow/SingletonBehaviour.h"
#include "framework/sound/SoundData.h"

namespace Classes::Core::Sound {

class SoundController : public SingletonBehaviour<SoundController> {
public:
    static constexpr const char* MutedKey = "Muted";
    static constexpr const char* OneShotName = "One Shot Audio";
    static constexpr float OneShotExtraLife = 0.2f;  // seconds a one-shot object outlives its clip

    void Awake() override;

    void Play(const SoundData* sound);
    void Play(const SoundData& sound) { Play(&sound); }

    bool IsMuted() const;
    // Switches the pause and writes the value under "Muted".
    void SetIsMuted(bool value);
    void SwitchMuted();
    // Mutes until the next InvalidateMuteState, leaving the stored value alone.
    void MuteWithoutSaving();
    // Applies the stored value (unmuted when there is none) and writes it back.
    void InvalidateMuteState();

private:
    static void PlayOnSource(const SoundData& sound);
    static void PlayOneShot(const SoundData& sound);
};

}  // namespace Classes::Core::Sound
