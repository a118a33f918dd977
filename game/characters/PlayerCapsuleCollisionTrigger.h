// The player's trigger capsule (on a child of the player): reports the obstacles it enters and the finish
// marks it touches to the player.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace engine {
class CapsuleCollider;
class Collider;
}  // namespace engine

namespace Classes::Impl::Characters {

class Player;

class PlayerCapsuleCollisionTrigger : public engine::Behaviour {
public:
    engine::LayerMask CollisionLayerMask;     // layers of obstacles
    engine::LayerMask FinishMarkerLayerMask;  // layers of finish marks
    engine::Ref<engine::CapsuleCollider> Collider;
    float ColliderCustomRadius = -1;  // local units; forced on the capsule every frame when positive
    bool TriggerCollisionWithObstacle = true;
    bool TriggerCollisionWithFinishMark = true;

    static void Describe(engine::FieldTable<PlayerCapsuleCollisionTrigger>& t);

    // The nearest player on this object or its parents, looked up on first use.
    Characters::Player* Player();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<Characters::Player> player;
};

}  // namespace Classes::Impl::Characters
