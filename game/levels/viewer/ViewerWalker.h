// The level viewer's walker: an autopilot that walks the level's chain from the spawn connection to the
// finish mark, crossing each chunk through its floor's middle and reporting every chunk change to the level,
// so the chunks ahead rise and the ones behind sink as it goes. While the on-screen joystick (or the keys, or
// a gamepad's stick) is held he walks where it points instead, as the sandbox walker does, and never off the
// floors; let go, and the autopilot carries on from the chunk he stands on. He stands in for the player in
// the viewer only.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/input/Joystick.h"

namespace Classes::Impl::Levels {

class Chunk;
class ChunkConnection;
class Level;

class ViewerWalker : public engine::Behaviour {
public:
    float Speed = 2.4f;                      // world units per second
    float TurnSmoothTime = 0.25f;            // seconds
    float Height = 0.9f;                     // of the walker's origin above the floor top
    float StartDelay = 0.6f;                 // seconds standing on the spawn connection before walking
    float FinishWait = 2.5f;                 // seconds on the finish mark before the level starts again
    engine::Ref<engine::Joystick> Joystick;  // the scene's joystick when left empty

    static void Describe(engine::FieldTable<ViewerWalker>& t);

    // Stands on the connection's arrow facing into its chunk, which becomes the current one.
    void PositionateOn(ChunkConnection* connection);
    Chunk* CurrentChunk() const { return currentChunk.get(); }
    bool IsFinished() const { return finished; }

    void Start() override;
    void Update() override;

private:
    // One step where the joystick points; false when it is not held.
    bool Steer(float dt);
    Chunk* ChunkUnder(engine::Vector3 position) const;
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
    bool steered = false;
};

}  // namespace Classes::Impl::Levels
