// Objects on a chunk that belong together (a table and the things on it): bumping into one of them makes the
// whole group vanish. Sits on the group's root; a group can also be formed when an object with children is
// first hit.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Levels {

class Chunk;

class ObjectGroupParent : public engine::Behaviour {
public:
    // The members other than the root; set in templates, or built when the group forms at run time.
    std::vector<engine::Ref<engine::GameObject>> ChildObjects;

    static void Describe(engine::FieldTable<ObjectGroupParent>& t);

    // A new list: ChildObjects, then the group's own object unless it is already among them.
    const std::vector<engine::Ref<engine::GameObject>>& AllObjects();
    bool Contains(const engine::GameObject* o);

    // The group of object o inside chunk c, forming one when o (or the group found) has children; null when o
    // has no group and no children, or when o belongs to a non-player character that is in no group.
    static ObjectGroupParent* GetGroupParentForObejctInChunk(engine::GameObject* o, Chunk* c);

    // The object of the non-player character that o is part of (o or an ancestor carries an NPC), or null.
    static engine::GameObject* FindNonPlayerCharacter(const engine::GameObject* o);

private:
    std::vector<engine::Ref<engine::GameObject>> allObjects;
};

}  // namespace Classes::Impl::Levels
