// Walks the canvas on its object through the screen-space modes at start-up: 0.1 s after its first frame it
// becomes an overlay, another 0.1 s later it draws through its camera. Canvases that must re-lay themselves
// out once the screen settles carry it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Classes::Impl::Fade {

class UICanvasConvertToScreenSpace : public engine::Behaviour {
public:
    static constexpr float StepDelay = 0.1f;

    void Start() override;

private:
    engine::Routine Convert();
};

}  // namespace Classes::Impl::Fade
