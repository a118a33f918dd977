// Takes pointer input for the scene's UI, above the on-screen joystick in the input's consumer chain:
// a press that lands on a raycast target stays with the UI, any other goes on to the joystick.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UISystem.h"

namespace engine {

class UIEventSystem : public Behaviour {
public:
    // The scene's event system, created on an object named "EventSystem" when there is none.
    static UIEventSystem* Ensure(Scene& scene);
    UISystem& System() { return system; }

    void OnEnable() override;
    void OnDisable() override;

private:
    UISystem system;
    int consumerId = -1;
};

}  // namespace engine
