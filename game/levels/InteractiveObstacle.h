// A movable obstacle on a chunk: spins about world axes every frame and/or slides out and back for ever. Its
// slide restarts from where it stands each time its chunk begins to appear and each time the chunk is
// restored. Chunks that hold one are kept out of levels without movable obstacles.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/levels/IChunkEventReceiver.h"

namespace Classes::Impl::Levels {

class InteractiveObstacle : public engine::Behaviour, public IChunkEventReceiver {
public:
    bool Rotate = false;
    bool Move = false;
    engine::Vector3 RotateAxis;  // Euler axes in world space, scaled by RotateSpeed per second
    float RotateSpeed = 0;       // degrees per second
    engine::Vector3 MoveOffset;  // local units of the slide out
    float MoveInTime = 0;        // seconds of the slide out
    engine::Ease MoveInEase = engine::Ease::Unset;
    float MoveWaitTime = 0;  // seconds of the pause after each slide
    float MoveOutTime = 0;   // seconds of the slide back
    engine::Ease MoveOutEase = engine::Ease::Unset;

    static void Describe(engine::FieldTable<InteractiveObstacle>& t);

    void UpdateRotate();
    // Restarts the slide cycle with the present local position as its rest position.
    void ResetMovement();
    const engine::Sequence& MoveSequence() const { return moveSequence; }

    void Update() override;
    void OnDestroy() override;

    void OnChunkPositionated(ChunkConnection* otherChunkConnection,
                             ChunkConnection* myChunkConnection) override;
    void OnChunkAppearBegin() override;
    void OnChunkAppearEnd() override;
    void OnChunkDissapearBegin() override;
    void OnChunkDissapearEnd() override;
    void OnChunkRestore() override;
    void OnPlayerEnter() override;

private:
    engine::Sequence moveSequence;
};

}  // namespace Classes::Impl::Levels
