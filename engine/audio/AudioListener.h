// The scene's ears. Sounds are not positioned, so the listener carries only the global switches: the volume
// of everything the game plays and the pause that holds it. They apply whether or not a listener exists.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // 0..1; scales every source at once. Time runs on at volume 0.
    static float volume();
    static void setVolume(float value);
    // Silences every sound and holds it where it is (delays and one-shots included) until the pause is
    // lifted; this is the game's mute switch. Held sounds still count as playing.
    static bool pause();
    static void setPause(bool value);
};

}  // namespace engine
