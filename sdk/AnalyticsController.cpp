/*
 * Tallies level starts, failures and completions in separate counters; the level number and the
 * details of a failure are ignored.
 */
#include "sdk/AnalyticsController.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::SDK {

void AnalyticsController::LevelStarted(int) {
    ++counts.Started;
}

void AnalyticsController::LevelFailed(int, Impl::Levels::Chunk*, DeathReason, engine::GameObject*) {
    ++counts.Failed;
}

void AnalyticsController::LevelCompleted(int) {
    ++counts.Completed;
}

}  // namespace Classes::SDK

TIPSY_COMPONENT(Classes::SDK::AnalyticsController);
