// The procedural clips of the humanoid rig (engine/anim/HumanoidRig.h): the drunk walk variants and a sober
// walk, idles, dances, a stumble and a fall for the player; idles, a wave and a turn for the passers-by.
// Each returns the clip ready to write under content/animations/.
#pragma once

#include <string>
#include <vector>

#include "tools/clips/ClipWriter.h"

namespace tipsy::clips {

// One gait: how far the legs swing and how the walker weaves and sways. Speeds follow from the stride.
struct WalkStyle {
    std::string Name;
    float Cycle = 1;       // seconds of one gait cycle (two steps)
    float LegSwing = 18;   // degrees each way at the hip
    float Sway = 0;        // side-to-side roll of the hips each step, degrees
    float HipShift = 0;    // the hips' shift over the standing leg each step, units
    float Stagger = 0;     // the whole body's sideways weave (root motion), units; over two cycles
    float HeadBob = 2.5f;  // a loose nod every step, degrees
    float HeadWobble = 0;  // side-to-side roll of the head, degrees
    float ArmSwing = 14;   // degrees each way at the shoulder
    float ArmsOut = 6;     // degrees away from the body, for balance
    float Lean = 3;        // forward lean of the spine, degrees

    bool Drunk() const { return Stagger > 0; }
};

// The walker's mean forward speed for a style: two steps per cycle, each as long as the feet are apart at
// double support (2 L sin swing).
float WalkSpeed(const WalkStyle& style);

std::vector<WalkStyle> WalkStyles();
ClipWriter Walk(const WalkStyle& style);

ClipWriter Idle();
ClipWriter Dance();
ClipWriter DanceTwist();
ClipWriter Stumble();
ClipWriter Fall();

ClipWriter IdleLookAround();
ClipWriter IdleHandsOnHips();
ClipWriter Wave();
ClipWriter Turn();

}  // namespace tipsy::clips
