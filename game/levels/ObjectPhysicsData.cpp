/*
 * Lists the two knock-over settings under the names stored data uses for them and registers the
 * component with the engine.
 */
#include "game/levels/ObjectPhysicsData.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Levels {

void ObjectPhysicsData::Describe(engine::FieldTable<ObjectPhysicsData>& t) {
    t.Field("IsStatic", &ObjectPhysicsData::IsStatic);
    t.Field("Impulse", &ObjectPhysicsData::Impulse);
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ObjectPhysicsData);
