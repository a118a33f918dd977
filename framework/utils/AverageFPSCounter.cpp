#include "framework/utils/AverageFPSCounter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Time.h"

namespace Classes::Core::Utils {
namespace {

// Weight of each new frame in the running average. Starting from 0, the average needs a few hundred frames
// to settle, so short levels report a rate above the real one.
constexpr float kSmoothing = 0.03f;

}  // namespace

void AverageFPSCounter::StartCounter() {
    currentAverageFPS = 0;
    isActive = true;
    counterStartTime = engine::Time::realtimeSinceStartup();
}

void AverageFPSCounter::Update() {
    if (!isActive) return;
    const float timeScale = engine::Time::timeScale();
    // A paused game has no real frame time to learn from.
    if (timeScale == 0) return;
    const float frameTime = engine::Time::deltaTime() / timeScale;
    currentAverageFPS += (frameTime - currentAverageFPS) * kSmoothing;
}

int AverageFPSCounter::StopCounterAndGetAverageFPS() {
    isActive = false;
    const float rate = 1.0f / currentAverageFPS;
    // Before the first counted frame the rate is infinite, which no integer holds.
    if (!std::isfinite(rate) || rate >= static_cast<float>(std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(rate);
}

void AverageFPSCounter::StopCounterAndFillAnalyticsData(engine::Json& data) {
    const int fps = StopCounterAndGetAverageFPS();
    if (!data.is_object() && !data.is_null()) {
        engine::Log::Error(
            "AverageFPSCounter: the analytics data is not an object; \"AverageFPS\" not added");
        return;
    }
    if (data.contains("AverageFPS")) {
        engine::Log::Error(
            "AverageFPSCounter: the analytics data already holds \"AverageFPS\"; not replaced");
        return;
    }
    data["AverageFPS"] = static_cast<std::int32_t>(fps);
}

}  // namespace Classes::Core::Utils

TIPSY_COMPONENT(Classes::Core::Utils::AverageFPSCounter);
