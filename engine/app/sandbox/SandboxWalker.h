// The sandbox's walker: walks forward while the on-screen joystick is held and turns towards the
// joystick's heading with critically damped smoothing, as the game's character will.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"

namespace engine {

class SandboxWalker : public Behaviour {
public:
    float Speed = 2.5f;              // world units per second
    float TurnSmoothTime = 0.15f;    // seconds
    Ref<engine::Joystick> Joystick;  // the scene's joystick when left empty

    static void Describe(FieldTable<SandboxWalker>& t);
    void Start() override;
    void Update() override;

private:
    float turnVelocity = 0;
    float stride = 0;
};

}  // namespace engine
