/*
 * Turns the obstacle a little on each update and slides it with a looping tween sequence. The two
 * motions are independent, each behind its own flag. The sequence exists only once ResetMovement
 * has run, which the chunk's appear and restore calls see to, and it is killed when the component
 * is destroyed.
 */
#include "game/levels/InteractiveObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTransform.h"

namespace Classes::Impl::Levels {

void InteractiveObstacle::Describe(engine::FieldTable<InteractiveObstacle>& t) {
    t.Field("Rotate", &InteractiveObstacle::Rotate);
    t.Field("Move", &InteractiveObstacle::Move);
    t.Field("RotateAxis", &InteractiveObstacle::RotateAxis);
    t.Field("RotateSpeed", &InteractiveObstacle::RotateSpeed);
    t.Field("MoveOffset", &InteractiveObstacle::MoveOffset);
    t.Field("MoveInTime", &InteractiveObstacle::MoveInTime);
    t.Field("MoveInEase", &InteractiveObstacle::MoveInEase);
    t.Field("MoveWaitTime", &InteractiveObstacle::MoveWaitTime);
    t.Field("MoveOutTime", &InteractiveObstacle::MoveOutTime);
    t.Field("MoveOutEase", &InteractiveObstacle::MoveOutEase);
}

void InteractiveObstacle::UpdateRotate() {
    if (!Rotate) return;
    // The axis is not normalized, so its length scales the speed too: axis (0, 1, 0) at speed 90
    // turns 1.8 degrees in a frame of 0.02 seconds, axis (0, 2, 0) turns 3.6.
    transform()->Rotate(RotateAxis * (RotateSpeed * engine::Time::deltaTime()), true);
}

void InteractiveObstacle::ResetMovement() {
    if (!Move) return;
    // The old cycle ends first, so that two sequences never drive the same position.
    moveSequence.Kill(false);
    engine::Transform* t = transform();
    const engine::Vector3 p0 = t->localPosition();
    moveSequence = engine::Sequence::Create();
    // With MoveInTime 1, MoveWaitTime 0.5 and MoveOutTime 2, the slide out runs from 0 to 1, the
    // slide back from 1.5 to 3.5, and the closing pause makes the cycle 4 seconds long.
    moveSequence
        .Insert(0, engine::TweenTransform::LocalMove(t, p0 + MoveOffset, MoveInTime).SetEase(MoveInEase))
        .Insert(MoveInTime + MoveWaitTime,
                engine::TweenTransform::LocalMove(t, p0, MoveOutTime).SetEase(MoveOutEase))
        .AppendInterval(MoveWaitTime)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(gameObject());
}

void InteractiveObstacle::Update() {
    UpdateRotate();
}

void InteractiveObstacle::OnDestroy() {
    moveSequence.Kill(false);
}

void InteractiveObstacle::OnChunkPositionated(ChunkConnection*, ChunkConnection*) {}
void InteractiveObstacle::OnChunkAppearBegin() {
    ResetMovement();
}
void InteractiveObstacle::OnChunkAppearEnd() {}
void InteractiveObstacle::OnChunkDissapearBegin() {}
void InteractiveObstacle::OnChunkDissapearEnd() {}
void InteractiveObstacle::OnChunkRestore() {
    ResetMovement();
}
void InteractiveObstacle::OnPlayerEnter() {}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::InteractiveObstacle);
