// Options of the game binary that set up a moment for a picture of the camera's effects: the comfort
// strength of the drunk picture, the screen-transition wipe held at a cutoff, a death at a given frame, and
// the testers' debug panel opened.
#pragma once

#include <CLI/CLI.hpp>

namespace engine {
class Scene;
}

namespace tipsy {

struct PictureFlags {
    int drunkStrength = -1;  // percent, when given
    float wipe = -1;         // the wipe's cutoff, when given
    int deathAt = -1;        // frame of the death, when given
    bool debugPanel = false;
};

void AddPictureFlags(CLI::App& app, PictureFlags& flags);
// After the scene has loaded (and the settings store is open).
void ApplyPictureFlags(const PictureFlags& flags, engine::Scene& scene);

}  // namespace tipsy
