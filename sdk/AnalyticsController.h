// The analytics gateway for the level events. Until an analytics SDK is wired in, no event leaves the game;
// the events are only counted, so a run can say what it would have sent.
#pragma once

#include "framework/flow/SingletonBehaviour.h"
#include "game/characters/Player.h"

namespace engine {
class GameObject;
}
namespace Classes::Impl::Levels {
class Chunk;
}

namespace Classes::SDK {

class AnalyticsController : public Core::SingletonBehaviour<AnalyticsController> {
public:
    using DeathReason = Impl::Characters::Player::DeathReason;

    void LevelStarted(int levelNumber);
    void LevelFailed(int levelNumber, Impl::Levels::Chunk* failChunk, DeathReason deathReason,
                     engine::GameObject* deathObject);
    void LevelCompleted(int levelNumber);

    struct Counts {
        int Started = 0;
        int Failed = 0;
        int Completed = 0;
    };
    const Counts& EventCounts() const { return counts; }

private:
    Counts counts;
};

}  // namespace Classes::SDK
