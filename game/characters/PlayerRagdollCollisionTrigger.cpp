/*
 * Reports what one ragdoll body touches to the player, for solid contacts and trigger overlaps
 * alike, if the other object's layer is in the mask. Player::InvalidateCollisionDetectionMethod
 * adds it to the bodies, fills the mask and switches it on or off.
 */
#include "game/characters/PlayerRagdollCollisionTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/characters/Player.h"

namespace Classes::Impl::Characters {

void PlayerRagdollCollisionTrigger::Describe(engine::FieldTable<PlayerRagdollCollisionTrigger>& t) {
    t.Field("ObstacleLayerMask", &PlayerRagdollCollisionTrigger::ObstacleLayerMask);
}

void PlayerRagdollCollisionTrigger::OnCollisionEnter(const engine::Collision& collision) {
    Touched(collision.Collider);
}

void PlayerRagdollCollisionTrigger::OnTriggerEnter(engine::Collider* other) {
    Touched(other);
}

void PlayerRagdollCollisionTrigger::Touched(engine::Collider* other) {
    // The null test must stay first, since the layer is read through the collider.
    if (!other || !ObstacleLayerMask.Contains(other->gameObject()->layer())) return;
    engine::Log::Info("PlayerRagdollCollisionTrigger: " + gameObject()->name() + " touched " +
                      other->gameObject()->name());
    // Player applies the remaining conditions, dropping contacts outside Gameplay, after death or
    // while the ragdoll is enabled.
    if (Player* player = Player::Instance()) player->OnCollisionWithObstacleTriggered(other);
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerRagdollCollisionTrigger);
