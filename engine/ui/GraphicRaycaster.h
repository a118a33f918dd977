// The switch a screen uses to take or refuse pointer presses: while it is disabled, presses on the graphics
// of its canvas (and of canvases nested in it) do nothing and fall through to what lies below, another
// canvas or the joystick. A canvas without one takes presses, as every canvas did before screens could turn
// their input off.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Behaviour {
public:
    static void Describe(FieldTable<GraphicRaycaster>&) {}

    // Whether pointer hit tests see the graphics under `canvas`: the nearest raycaster on the canvas or
    // above it decides; none means yes.
    static bool Takes(const Canvas& canvas);
};

}  // namespace engine
