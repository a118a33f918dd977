/*
 * Registers the GameEffect base as a component; its code is in the header.
 */
#include "framework/effects/GameEffect.h"

#include "engine/core/ComponentRegistry.h"

TIPSY_COMPONENT(Classes::Core::Effects::GameEffect);
