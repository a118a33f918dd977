/*
 * Awake and Start both call SwitchOn, which adds to one count shared by all instances.
 */
#include "framework/utils/EnableProfiler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Classes::Core::Utils {
namespace {

int requests = 0;

}  // namespace

void EnableProfiler::Awake() {
    SwitchOn();
}

void EnableProfiler::Start() {
    SwitchOn();
}

int EnableProfiler::SwitchOnRequests() {
    return requests;
}

void EnableProfiler::SwitchOn() {
    // The old value is compared, so only the very first request logs.
    if (requests++ == 0)
        engine::Log::Warning("EnableProfiler: this engine has no profiler; nothing is recorded");
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::EnableProfiler);
