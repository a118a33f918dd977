// The level viewer's walker: an autopilot that walks the level's chain from the spawn connection to the
// finish mark, crossing each chunk through its floor's middle and reporting every chunk change to the level,
// so the chunks ahead rise and the ones behind sink as it goes. It stands in for the player in the viewer
// only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace Classes::Impl::Levels {

class Chunk;
class ChunkConnection;
class Level;

class ViewerWalker : public engine::Behaviour {
public:
    float Speed = 2.4f;            // world units per second
    float TurnSmoothTime = 0.25f;  // seconds
    float Height = 0.9f;           // of the walker's origin above the floor top
    float StartDelay = 0.6f;       // seconds standing on the spawn connection before walking
    float FinishWait = 2.5f;       // seconds on the finish mark before the level starts again

    static void Describe(engine::FieldTable<ViewerWalker>& t);

    // Stands on the connection's arrow facing into its chunk, which becomes the current one.
    void PositionateOn(ChunkConnection* connection);
    Chunk* CurrentChunk() const { return currentChunk.get(); }
    bool IsFinished() const { return finished; }

    void Update() override;

private:
    void PlanChunk(Chunk* chunk, bool entering);
    void Arrive();
    float FloorTop() const;

    engine::Ref<Level> level;
    engine::Ref<Chunk> currentChunk;
    std::vector<engine::Vector3> waypoints;  // on the ground plane (y unused)
    size_t next = 0;
    float waitLeft = 0;
    float turnVelocity = 0;
    bool finished = false;
};

}  // namespace Classes::Impl::Levels
