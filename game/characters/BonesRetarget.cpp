/*
 * Rebinds the skinned renderers of one body to the bones of the other. Retarget walks the
 * renderers under the destination, turns each object's name into its counterpart's, searches the
 * source hierarchy for it and copies the binding across.
 */
#include "game/characters/BonesRetarget.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Classes::Impl::Characters {
namespace {

std::string CounterpartName(std::string name) {
    static const std::string from = "male", to = "female";
    // The search resumes after the inserted word, because "female" itself contains "male" and
    // would be found again without end. "male_arm" becomes "female_arm" and the search goes on
    // from position 6.
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    return name;
}

// Depth first, the object itself before its children, inactive ones included.
engine::GameObject* FindInHierarchy(engine::GameObject* root, const std::string& name) {
    // The first match wins, so of several objects with one name the earliest in depth-first order
    // is taken.
    if (root->name() == name) return root;
    for (engine::Transform* child : root->transform()->Children())
        if (engine::GameObject* found = FindInHierarchy(child->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace

void BonesRetarget::Describe(engine::FieldTable<BonesRetarget>& t) {
    t.Field("BonesSource", &BonesRetarget::BonesSource);
    t.Field("BonesDestination", &BonesRetarget::BonesDestination);
}

int BonesRetarget::Retarget() {
    if (!BonesSource || !BonesDestination) return 0;
    int rebound = 0;
    for (engine::SkinnedMeshRenderer* renderer :
         BonesDestination->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        engine::GameObject* counterpart =
            FindInHierarchy(BonesSource.get(), CounterpartName(renderer->gameObject()->name()));
        auto* source = counterpart ? counterpart->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
        // A renderer without a counterpart keeps its bones and is not counted.
        if (!source) continue;
        // The engine rebuilds a skinned renderer's bone matrices at every draw, so the new bones take effect
        // at once.
        renderer->Bones = source->Bones;
        renderer->RootBone = source->RootBone;
        ++rebound;
    }
    return rebound;
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::BonesRetarget);
