/*
 * Registers the mesh holder as a component and exposes its mesh to templates.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TIPSY_COMPONENT(engine::MeshFilter);

void MeshFilter::Describe(FieldTable<MeshFilter>& t) {
    t.Field("Mesh", &MeshFilter::Mesh);
}

}  // namespace engine
