// Switches an image effect on and off with the E key (or a gamepad's Y button), and throws a burst of
// particles when it does: the sandbox's way to show both.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class EffectToggle : public Behaviour {
public:
    Ref<ImageEffect> Effect;
    Ref<ParticleSystem> Burst;

    static void Describe(FieldTable<EffectToggle>& t);
    void Toggle();
    void Update() override;
};

}  // namespace engine
