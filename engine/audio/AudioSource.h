// Plays audio clips on its object: one main sound (clip, volume, pitch, loop, delay) plus any number of
// overlapping one-shots. Sounds are not positioned in space; every source plays at its own volume.
// Disabling the source (or its object) stops it; enabling it plays the clip again when PlayOnAwake is set.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> Clip;
    float Volume = 1;  // 0..1
    // Playback rate, 0.05..8: 2 plays an octave higher and ends in half the time; one-shots follow it too.
    float Pitch = 1;
    bool Loop = false;
    bool PlayOnAwake = true;  // play Clip whenever the source becomes enabled
    bool Mute = false;        // silent, but time runs on

    static void Describe(FieldTable<AudioSource>& t);

    // Plays Clip from the start, cutting off what the main sound was playing (one-shots go on).
    void Play();
    // Plays Clip after `seconds` of unscaled time; the source counts as playing while it waits.
    void PlayDelayed(float seconds);
    // Stops the main sound and every one-shot.
    void Stop();
    // Holds everything where it is (not playing) until UnPause.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever else the source plays, at Volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    // The main sound or a one-shot is playing (or waiting for its delay); held sounds do not count.
    bool isPlaying() const;
    // Seconds into the main sound's clip.
    float time() const { return main.time(); }
    void setTime(float seconds) { main.Seek(seconds); }
    // The voice of the main sound (tests read its mixer channel and rendered length).
    const AudioVoice& mainVoice() const { return main; }

    // A temporary object named "One shot audio" at `position` that plays the clip once at `volume` and
    // destroys itself when it has finished. Returns its source, null without a clip or active scene.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        std::unique_ptr<AudioVoice> Voice;
        float VolumeScale = 1;
    };
    bool CanPlay(const char* what);
    float ValidPitch();
    AudioVoice::Settings MainSettings() const;
    AudioVoice::Settings OneShotSettings(float volumeScale) const;

    AudioVoice main;
    std::vector<OneShot> oneShots;
    bool destroyWhenDone = false;
    float reportedPitch = 1;  // the last out-of-range pitch reported, so a bad value is named once
};

}  // namespace engine
