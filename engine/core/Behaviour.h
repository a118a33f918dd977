// A component with an enabled flag: disabled behaviours get no Update and no OnEnable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    bool IsBehaviour() const override { return true; }
    bool enabled() const { return enabledFlag; }
    void setEnabled(bool value);

    // Runs the routine until its first wait, then resumes it each frame from the scene. The routine
    // stops when this object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Scene;
    bool enabledFlag = true;
};

}  // namespace engine

#include "engine/core/GameObject.h"
