/*
 * Treats several objects of a chunk as one group. GetGroupParentForObejctInChunk finds the group
 * an object belongs to, or makes one from the object and its children. Membership is decided by
 * Contains, which goes through AllObjects so that the group's own object counts as a member.
 */
#include "game/levels/ObjectGroupParent.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/NPC.h"
#include "game/levels/Chunk.h"

namespace Classes::Impl::Levels {

void ObjectGroupParent::Describe(engine::FieldTable<ObjectGroupParent>& t) {
    t.Field("ChildObjects", &ObjectGroupParent::ChildObjects);
}

const std::vector<engine::Ref<engine::GameObject>>& ObjectGroupParent::AllObjects() {
    // The list is rebuilt on each call, so later changes to ChildObjects are seen. The returned
    // reference shows the new contents after the next call.
    allObjects = ChildObjects;
    if (std::none_of(allObjects.begin(), allObjects.end(), [&](auto& o) { return o.get() == gameObject(); }))
        allObjects.emplace_back(gameObject());
    return allObjects;
}

bool ObjectGroupParent::Contains(const engine::GameObject* o) {
    const auto& all = AllObjects();
    return std::any_of(all.begin(), all.end(), [&](auto& member) { return member.get() == o; });
}

engine::GameObject* ObjectGroupParent::FindNonPlayerCharacter(const engine::GameObject* o) {
    auto* character = o ? o->GetComponentInParent<Characters::NPC>(true) : nullptr;
    return character ? character->gameObject() : nullptr;
}

ObjectGroupParent* ObjectGroupParent::GetGroupParentForObejctInChunk(engine::GameObject* o, Chunk* c) {
    if (!o) return nullptr;
    engine::GameObject* t = o;
    engine::GameObject* character = FindNonPlayerCharacter(o);
    // Any part of an NPC stands for the whole character.
    if (character) t = character;

    ObjectGroupParent* group = nullptr;
    if (c) {
        // The first group that contains the object wins.
        for (ObjectGroupParent* candidate : c->gameObject()->GetComponentsInChildren<ObjectGroupParent>()) {
            if (candidate->Contains(t)) {
                group = candidate;
                break;
            }
        }
    }
    if (group) t = group->gameObject();
    // Characters and objects without children never get a new group, so the result may be null.
    if (t->transform()->childCount() == 0 || character) return group;
    if (!group) group = t->AddComponent<ObjectGroupParent>();
    for (engine::Transform* child : t->transform()->Children()) {
        // Contains skips members already listed, so repeated calls add no duplicates.
        if (!group->Contains(child->gameObject())) group->ChildObjects.emplace_back(child->gameObject());
    }
    return group;
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ObjectGroupParent);
