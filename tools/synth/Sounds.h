// The game's sounds as recipes: each renders one clip of content/sounds from its own fixed seed, so the files
// come out the same on every run and every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

namespace synth {

struct SoundRecipe {
    std::string File;  // inside content/sounds
    std::string What;  // what the game plays it for
    int Rate = 22050;
    int Seed = 0;
    float Peak = 0.8f;   // level of the loudest sample, 0..1
    bool Loops = false;  // a loop wraps its tail onto its start instead of fading its edges
    std::function<Buffer(int rate)> Make;
};

const std::vector<SoundRecipe>& GameSounds();

}  // namespace synth
