// Shows one renderer of its object and children, chosen at random, and hides the objects of all the others:
// one prop out of several variants.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"

namespace Classes::Impl::Fade {

class RandomRendererChooser : public engine::Behaviour {
public:
    bool ChooseOnAwake = false;

    static void Describe(engine::FieldTable<RandomRendererChooser>& t);
    // Also an action for level authors.
    void ChooseRandomRenderer();
    void Awake() override;
};

}  // namespace Classes::Impl::Fade
