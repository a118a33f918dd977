// Added at run time to an object the player bumped into and survived: the object stops colliding at once and
// vanishes from view a moment later (when the camera's colour flash has risen); it comes back, and the fader
// goes, when the level restarts at its chunk.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/flow/GameScheduler.h"
#include "game/levels/ChunkEventReceiver.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace Classes::Impl::Levels {

class ObjectFader : public ChunkEventReceiver {
public:
    // Without a camera to ask, the flash of a new camera: no delay and a 0.2 s rise.
    static constexpr float DefaultHideDelay = 0.2f;

    bool DisableCollider = true;

    static void Describe(engine::FieldTable<ObjectFader>& t);

    engine::Renderer* targetRenderer() const { return target.get(); }
    const std::vector<engine::Ref<engine::Collider>>& disabledColliders() const { return colliders; }

    void Start() override;
    void OnChunkRestore() override;

private:
    engine::Ref<engine::Renderer> target;
    std::vector<engine::Ref<engine::Collider>> colliders;
    Core::DelayedEventRef pendingHide;  // the hide still to come; a restore cancels it
};

}  // namespace Classes::Impl::Levels
