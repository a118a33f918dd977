// The looks the passers-by can wear, grouped in named sets: each set has its body models (mesh and culling
// box) and the materials they can be drawn with; a separate set holds the face masks. Authoring data: the
// levels are dressed while they are built, never at run time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/FieldCodecs.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialJson.h"
#include "engine/render/Primitives.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Impl::Characters {

struct NPCCustomizationModel {
    std::string Name;
    engine::MeshPtr Mesh;
    engine::Bounds Bounds;  // the renderer's local culling box for this mesh
    static void Describe(engine::FieldTable<NPCCustomizationModel>& t);
};

struct NPCCustomizationSet {
    std::string Name;
    std::vector<engine::MaterialPtr> MaterialVariants;
    std::vector<NPCCustomizationModel> Models;
    static void Describe(engine::FieldTable<NPCCustomizationSet>& t);
};

class NPCCustomizationLibrary : public Core::SingletonBehaviour<NPCCustomizationLibrary> {
public:
    NPCCustomizationSet MasksSet;
    std::vector<NPCCustomizationSet> CustomizationSets;

    static void Describe(engine::FieldTable<NPCCustomizationLibrary>& t);

    // The first set of that name, or null.
    NPCCustomizationSet* FindSet(const std::string& name);
};

}  // namespace Classes::Impl::Characters
