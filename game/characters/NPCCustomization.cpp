/*
 * Puts a chosen look on the renderers and keeps a record of it in the Current fields.
 * ApplyCustomization does the whole job, passing the mask on to ApplyMask, while ApplyMaterial
 * changes the drawn material alone. A missing body renderer is an error and gets logged; a missing
 * mask renderer is accepted quietly.
 */
#include "game/characters/NPCCustomization.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace Classes::Impl::Characters {

void NPCCustomization::Describe(engine::FieldTable<NPCCustomization>& t) {
    t.Field("SetName", &NPCCustomization::SetName);
    t.Field("NPCRenderer", &NPCCustomization::NPCRenderer);
    t.Field("MaskRenderer", &NPCCustomization::MaskRenderer);
    t.Field("CurrentModel", &NPCCustomization::CurrentModel);
    t.Field("CurrentModelMaterial", &NPCCustomization::CurrentModelMaterial);
    t.Field("CurrentMaskMesh", &NPCCustomization::CurrentMaskMesh);
}

bool NPCCustomization::HasBody() const {
    if (NPCRenderer) return true;
    engine::Log::Error("NPCCustomization on \"" + gameObject()->name() + "\": no NPCRenderer to dress");
    return false;
}

void NPCCustomization::ApplyCustomization(const NPCCustomizationModel& model, const NPCCustomizationSet*,
                                          engine::MaterialPtr modelMaterial, engine::MeshPtr maskMesh) {
    // The record and the mask come before the body check, so they are set even when there is no
    // body to dress.
    CurrentModel = model;
    // Copied, not moved, because the same pointer goes to the renderer at the end.
    CurrentModelMaterial = modelMaterial;
    ApplyMask(std::move(maskMesh));
    if (!HasBody()) return;
    NPCRenderer->setSharedMesh(model.Mesh);
    NPCRenderer->setLocalBounds(model.Bounds);
    NPCRenderer->setSharedMaterial(std::move(modelMaterial));
}

void NPCCustomization::ApplyMask(engine::MeshPtr maskMesh) {
    CurrentMaskMesh = maskMesh;
    if (!MaskRenderer) return;
    // Null is a valid mask: it hides the object and leaves the filter's old mesh in place.
    MaskRenderer->gameObject()->SetActive(maskMesh != nullptr);
    if (!maskMesh) return;
    if (auto* filter = MaskRenderer->GetComponent<engine::MeshFilter>())
        filter->setSharedMesh(std::move(maskMesh));
    else
        engine::Log::Error("NPCCustomization on \"" + gameObject()->name() + "\": the mask \"" +
                           MaskRenderer->gameObject()->name() + "\" has no MeshFilter");
}

void NPCCustomization::ApplyMaterial(engine::MaterialPtr m) {
    if (HasBody()) NPCRenderer->setSharedMaterial(std::move(m));
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::NPCCustomization);
