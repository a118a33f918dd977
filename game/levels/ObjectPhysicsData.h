// Per-object settings for knocking a chunk object over when the player dies against it: never move it, or
// push it with its own impulse.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"

namespace Classes::Impl::Levels {

class ObjectPhysicsData : public engine::Component {
public:
    bool IsStatic = false;  // never knock this object over
    float Impulse = 0;      // N·s; used instead of the caller's default impulse when above 0

    static void Describe(engine::FieldTable<ObjectPhysicsData>& t);
};

}  // namespace Classes::Impl::Levels
