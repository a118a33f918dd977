// Shared pieces of the benchmarks that draw on Mesa's software renderer (llvmpipe through SDL's offscreen
// driver): the 540x960 window they open, one timed and finished frame, and percentiles of frame times.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/WindowedDriver.h"

namespace tipsy::bench {

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// Mesa's software renderer without a display (unless the caller chose otherwise), 540x960.
inline engine::WindowedOptions SoftwareWindow(int quality) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::WindowedOptions options;
    options.Window.Width = 540;
    options.Window.Height = 960;
    options.Window.Vsync = false;
    options.VirtualClock = true;
    options.QualityLevel = quality;
    return options;
}

// Processor milliseconds of the whole process so far, the renderer's drawing threads included: unlike the
// wall time of a frame, it does not grow when other work on the machine takes turns on the cores.
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds of one frame, drawn and finished.
inline double TimedFrame(engine::WindowedDriver& driver) {
    auto start = std::chrono::steady_clock::now();
    driver.Frame();
    driver.backend()->Finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace tipsy::bench
