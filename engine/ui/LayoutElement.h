// Sizes a layout group gives its child when it controls the child's size: minimum, preferred and flexible
// (the share of the space left over), each in canvas units and unset below 0. ignoreLayout takes the object
// out of its parent's arrangement.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    static void Describe(FieldTable<LayoutElement>& t);
};

}  // namespace engine
