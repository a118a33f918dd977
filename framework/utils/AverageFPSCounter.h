// Smoothed frame time over a level, reported as frames per second with the level's analytics events. The
// game starts it when a level starts and stops it when the level is completed or failed.
#pragma once

#include "engine/core/Json.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Core::Utils {

class AverageFPSCounter : public SingletonBehaviour<AverageFPSCounter> {
public:
    bool IsActive() const { return isActive; }
    // Despite the name, the smoothed real frame time in seconds; the rate is its inverse.
    float CurrentAverageFPS() const { return currentAverageFPS; }
    // Real time since start-up when counting began; kept for callers, the average does not use it.
    float CounterStartTime() const { return counterStartTime; }

    void StartCounter();
    // Stops counting and gives 1 / the smoothed frame time with the fraction dropped (0 when no frame was
    // counted yet).
    int StopCounterAndGetAverageFPS();
    // As StopCounterAndGetAverageFPS, adding the result to the event data as "AverageFPS" (an integer).
    // Data that already holds the key is logged and left as it is.
    void StopCounterAndFillAnalyticsData(engine::Json& data);

    void Update() override;

private:
    bool isActive = false;
    float currentAverageFPS = 0;
    float counterStartTime = 0;
};

}  // namespace Classes::Core::Utils
