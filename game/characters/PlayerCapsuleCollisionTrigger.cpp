/*
 * Sorts what enters the player's trigger capsule by its layer and passes it to the player found on
 * this object or above it. Obstacle layers are tested before finish-mark layers, and a switch per
 * group can mute the report. The capsule's radius can be overridden by a remotely tuned value,
 * which is applied while the game runs.
 */
#include "game/characters/PlayerCapsuleCollisionTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "framework/config/XConfig.h"
#include "game/characters/Player.h"
#include "game/levels/ChunkConnection.h"

namespace Classes::Impl::Characters {

void PlayerCapsuleCollisionTrigger::Describe(engine::FieldTable<PlayerCapsuleCollisionTrigger>& t) {
    t.Field("CollisionLayerMask", &PlayerCapsuleCollisionTrigger::CollisionLayerMask);
    t.Field("FinishMarkerLayerMask", &PlayerCapsuleCollisionTrigger::FinishMarkerLayerMask);
    t.Field("Collider", &PlayerCapsuleCollisionTrigger::Collider);
    t.Field("ColliderCustomRadius", &PlayerCapsuleCollisionTrigger::ColliderCustomRadius)
        .Remote("p_phys_crad");
    t.Field("TriggerCollisionWithObstacle", &PlayerCapsuleCollisionTrigger::TriggerCollisionWithObstacle);
    t.Field("TriggerCollisionWithFinishMark", &PlayerCapsuleCollisionTrigger::TriggerCollisionWithFinishMark);
}

Player* PlayerCapsuleCollisionTrigger::Player() {
    // An empty result is not kept, so the search is repeated on the next call until a player is
    // found.
    if (!player) player = GetComponentInParent<Characters::Player>(true);
    return player.get();
}

void PlayerCapsuleCollisionTrigger::Awake() {
    Core::Config::XConfig::Instance()->AddRemoteVarContainer(this);
}

void PlayerCapsuleCollisionTrigger::Update() {
    // Zero or the default -1 leaves the radius as it is; a radius forced earlier is not put back.
    if (Collider && ColliderCustomRadius > 0) Collider->setRadius(ColliderCustomRadius);
}

void PlayerCapsuleCollisionTrigger::OnTriggerEnter(engine::Collider* other) {
    Characters::Player* owner = Player();
    if (!other || !owner) return;
    const int layer = other->gameObject()->layer();
    if (CollisionLayerMask.Contains(layer)) {
        if (TriggerCollisionWithObstacle) owner->OnCollisionWithObstacleTriggered(other);
        // Leaves even when obstacle reports are switched off, so a layer in both masks never
        // counts as a finish mark.
        return;
    }
    if (FinishMarkerLayerMask.Contains(layer) && TriggerCollisionWithFinishMark)
        owner->OnCollisionWithFinishMarkTriggered(other->GetComponentInParent<Levels::ChunkConnection>());
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerCapsuleCollisionTrigger);
