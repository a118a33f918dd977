// The procedural clips of the humanoid rig (engine/anim/HumanoidRig.h): drunk walk variants and a sober
// walk, idle, dance, stumble and fall. Each returns the clip ready to write under content/animations/.
#pragma once

#include <string>
#include <vector>

#include "tools/clips/ClipWriter.h"

namespace tipsy::clips {

// One gait: how far the legs swing and how much the walker sways. Speeds follow from the stride.
struct WalkStyle {
    std::string Name;
    float Cycle = 1;       // seconds of one gait cycle (two steps)
    float LegSwing = 18;   // degrees each way at the hip
    float Sway = 0;        // side-to-side lean of the hips, degrees
    float Lurch = 0;       // a slow stagger over two cycles: sideways shift of the hips, units
    float HeadWobble = 0;  // degrees
    float ArmSwing = 14;   // degrees each way at the shoulder
    float ArmsOut = 6;     // degrees away from the body, for balance
    float Lean = 3;        // forward lean of the spine, degrees
};

// The walker's root speed for a style: two steps per cycle, each as long as the feet are apart at double
// support (2 L sin swing).
float WalkSpeed(const WalkStyle& style);

std::vector<WalkStyle> WalkStyles();
ClipWriter Walk(const WalkStyle& style);
ClipWriter Idle();
ClipWriter Dance();
ClipWriter Stumble();
ClipWriter Fall();

}  // namespace tipsy::clips
