// Base of the game's reusable screen and device effects (fades, blinks, shakes, zooms, fish-eye, haptics):
// components that designers place on scene objects and whose operations buttons and animation events call.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace Classes::Core::Effects {

class GameEffect : public engine::Behaviour {
public:
    static void Describe(engine::FieldTable<GameEffect>&) {}

    // The first component of type T on an active object of the scene, or null.
    template <class T>
    static T* GetInstanceInScene() {
        return engine::FindObjectOfType<T>();
    }
};

}  // namespace Classes::Core::Effects
