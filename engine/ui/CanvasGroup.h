// Fades and gates a UI subtree: alpha multiplies into every graphic below, interactable and blocksRaycasts
// switch input off for the whole group.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(FieldTable<CanvasGroup>& t);

    // The state of the groups over an object: alpha product and whether any group turns input off.
    struct Effective {
        float Alpha = 1;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static Effective For(const GameObject* go);
};

}  // namespace engine
