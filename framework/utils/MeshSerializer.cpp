/*
 * Only registers the component type, which adds no behaviour of its own.
 */
#include "framework/utils/MeshSerializer.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(Classes::Core::Utils::MeshSerializer);
