// Authoring aid: records the skinned meshes under this object (each with its object's name and its culling
// box) as the models of a named set of the scene's NPCCustomizationLibrary, creating the set with this
// builder's materials when the library has none of that name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialJson.h"

namespace Classes::Impl::Characters {

class NPCCustomizationSetBuilder : public engine::Behaviour {
public:
    std::string SetName;
    std::vector<engine::MaterialPtr> MaterialVariants;

    static void Describe(engine::FieldTable<NPCCustomizationSetBuilder>& t);

    // An existing set keeps its materials and gains the models again (recording twice doubles them).
    // Returns how many models were added; 0 with an error line when the scene has no library.
    int CreateCustomizationSet();
};

}  // namespace Classes::Impl::Characters
