/*
 * Passes the static volume and pause switches straight to the single AudioDevice, which holds
 * their values, so the component keeps no state of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(engine::AudioListener);

namespace engine {

float AudioListener::volume() {
    return AudioDevice::Get().masterVolume();
}

void AudioListener::setVolume(float value) {
    AudioDevice::Get().SetMasterVolume(value);
}

bool AudioListener::pause() {
    return AudioDevice::Get().paused();
}

void AudioListener::setPause(bool value) {
    AudioDevice::Get().SetPaused(value);
}

}  // namespace engine
