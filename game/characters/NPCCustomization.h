// The look one passer-by wears: the body mesh and material from a set of the NPCCustomizationLibrary, and an
// optional face mask. Authoring tools dress the passers-by of the chunks with it; the game only keeps what
// they chose.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/NPCCustomizationLibrary.h"

namespace Classes::Impl::Characters {

class NPCCustomization : public engine::Behaviour {
public:
    std::string SetName;
    engine::Ref<engine::SkinnedMeshRenderer> NPCRenderer;  // the body
    engine::Ref<engine::MeshRenderer> MaskRenderer;        // the face mask, optional
    NPCCustomizationModel CurrentModel;
    engine::MaterialPtr CurrentModelMaterial;
    engine::MeshPtr CurrentMaskMesh;

    static void Describe(engine::FieldTable<NPCCustomization>& t);

    // The body draws the model's mesh in its culling box with the material, and the mask is set. The set
    // the model came from is not needed.
    void ApplyCustomization(const NPCCustomizationModel& model, const NPCCustomizationSet* set,
                            engine::MaterialPtr modelMaterial, engine::MeshPtr maskMesh);
    // The mask object is shown exactly when there is a mask mesh, and then draws it.
    void ApplyMask(engine::MeshPtr maskMesh);
    void ApplyMaterial(engine::MaterialPtr m);

private:
    bool HasBody() const;
};

}  // namespace Classes::Impl::Characters
