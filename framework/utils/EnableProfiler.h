// Asks for the engine's profiler when its object is created and again before its first frame, for builds
// that are measured on a device. This engine has no profiler: the requests are counted and the first one
// says so in the log, so a measuring build shows at once that nothing is being recorded.
#pragma once

#include "engine/core/Behaviour.h"

namespace Classes::Core::Utils {

class EnableProfiler : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;

    // How many times any EnableProfiler has asked for the profiler in this run.
    static int SwitchOnRequests();

private:
    static void SwitchOn();
};

}  // namespace Classes::Core::Utils
