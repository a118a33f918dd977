/*
 * Copies the skinned meshes below this object into a named set of the scene's library. It checks
 * for the library, finds or creates the set, then appends one model per renderer and counts them.
 */
#include "game/characters/NPCCustomizationSetBuilder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/NPCCustomizationLibrary.h"

namespace Classes::Impl::Characters {

void NPCCustomizationSetBuilder::Describe(engine::FieldTable<NPCCustomizationSetBuilder>& t) {
    t.Field("SetName", &NPCCustomizationSetBuilder::SetName);
    t.Field("MaterialVariants", &NPCCustomizationSetBuilder::MaterialVariants);
}

int NPCCustomizationSetBuilder::CreateCustomizationSet() {
    // Only a library that is really in the scene is worth writing into.
    if (!NPCCustomizationLibrary::IsExist()) {
        engine::Log::Error("NPCCustomizationSetBuilder on \"" + gameObject()->name() +
                           "\": no NPCCustomizationLibrary in the scene to record the set \"" + SetName +
                           "\" in");
        return 0;
    }
    NPCCustomizationLibrary* library = NPCCustomizationLibrary::Instance();
    NPCCustomizationSet* set = library->FindSet(SetName);
    if (!set) {
        // The pointer is taken after push_back, since growing the vector can move the sets already
        // in it.
        library->CustomizationSets.push_back({SetName, MaterialVariants, {}});
        set = &library->CustomizationSets.back();
    }
    int added = 0;
    // Passing true takes in inactive objects too, so hidden meshes are recorded as well.
    for (engine::SkinnedMeshRenderer* renderer :
         gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        // The braces follow the order of NPCCustomizationModel's members: Name, Mesh, Bounds.
        set->Models.push_back(
            {renderer->gameObject()->name(), renderer->sharedMesh(), renderer->localBounds()});
        ++added;
    }
    return added;
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::NPCCustomizationSetBuilder);
