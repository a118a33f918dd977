/*
 * Sets the target for the whole application, not for one object, and does not restore the earlier
 * value.
 */
#include "framework/utils/FrameRate.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"

namespace Classes::Core::Utils {

void FrameRate::Start() {
    engine::Application::setTargetFrameRate(60);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::FrameRate);
