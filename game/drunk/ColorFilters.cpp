/*
 * Registers both flash filters as components; their code is in the header.
 */
#include "game/drunk/ColorFilters.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(Classes::Impl::Drunk::ColorInvertEffect);
TIPSY_COMPONENT(Classes::Impl::Drunk::GrayscaleEffect);
