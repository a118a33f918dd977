// Added at run time to each body of the player's ragdoll in the high-quality collision mode: the body, which
// follows the animation, reports the obstacles it starts touching to the player.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/LayerMask.h"

namespace Classes::Impl::Characters {

class PlayerRagdollCollisionTrigger : public engine::Behaviour {
public:
    engine::LayerMask ObstacleLayerMask;

    static void Describe(engine::FieldTable<PlayerRagdollCollisionTrigger>& t);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Touched(engine::Collider* other);
};

}  // namespace Classes::Impl::Characters
