// The harm half of the player: health, the two deaths, the fall into the water with its respawn, obstacle
// contacts and how they are detected, and the dressing at every placement.
#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/flow/GameScheduler.h"
#include "framework/sound/SoundController.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/NPC.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCapsuleCollisionTrigger.h"
#include "game/characters/PlayerCustomization.h"
#include "game/characters/PlayerCustomizationPresets.h"
#include "game/characters/PlayerHost.h"
#include "game/characters/PlayerRagdollCollisionTrigger.h"
#include "game/levels/Chunk.h"
#include "game/levels/Level.h"
#include "game/levels/ObjectFader.h"
#include "game/levels/ObjectGroupParent.h"
#include "game/water/WaterController.h"

namespace Classes::Impl::Characters {

using Levels::Chunk;

namespace {

// The passer-by the object belongs to (on it or its nearest ancestor that has one), or null.
NPC* FindNpc(engine::GameObject* o) {
    engine::GameObject* npc = Levels::ObjectGroupParent::FindNonPlayerCharacter(o);
    return npc ? npc->GetComponent<NPC>() : nullptr;
}

}  // namespace

// ---- health and death ----

bool Player::DecrementHealthAndStartDeathIfNeeded(DeathReason deathReason, engine::Vector2 ragdollImpulse,
                                                  engine::GameObject* deathObject) {
    CurrentHealth -= 1;
    if (CurrentHealth >= 0) return false;
    StartDeath(deathReason, ragdollImpulse, deathObject);
    return true;
}

void Player::StartDeath(DeathReason deathReason, engine::Vector2 ragdollImpulse,
                        engine::GameObject* deathObject) {
    IsMovingForward = false;
    isDead = true;
    if (CharacterRagdoll* ragdoll = Ragdoll()) ragdoll->EnableRagdoll(ragdollImpulse, true);
    PlayerHost::CallOnPlayerDeath(deathReason, deathObject);
}

void Player::ResetDeath() {
    isDead = false;
    if (CharacterRagdoll* ragdoll = Ragdoll()) ragdoll->DisableRagdoll(true);
    CurrentHealth = MaxHealth;
}

// ---- the water ----

bool Player::RespawnOnFallIntoWater() {
    return PlayerHost::CallRespawnOnFallIntoWater();
}

bool Player::IsFootAboveWater(Chunk* c, engine::Collider* footCollider) {
    if (c || !footCollider || !Water::WaterController::IsExist()) return false;
    const float waterY = Water::WaterController::Instance()->transform()->position().y;
    return footCollider->transform()->position().y - waterY < WaterCheckYDistance;
}

void Player::StartFallIntoWaterIfNeeded(Chunk* lc, Chunk* rc) {
    const CharacterRagdoll* ragdoll = Ragdoll();
    if (PlayerHost::CallCurrentState() != GameState::Gameplay || isDead ||
        (ragdoll && ragdoll->IsEnabled()) || IgnoreWater || pendingRespawn)
        return;
    if (!IsFootAboveWater(lc, LeftFootCollider.get()) && !IsFootAboveWater(rc, RightFootCollider.get()))
        return;

    if (SplashSound.Clip) Core::Sound::SoundController::Instance()->Play(SplashSound);
    if (!RespawnOnFallIntoWater()) {
        PlayerHost::CallOnPlayerFallIntoWater();
        StartDeath(DeathReason::FallIntoWater, FallIntoWaterRagdollImpulse,
                   Water::WaterController::Instance()->gameObject());
        return;
    }
    IsMovingForward = false;
    if (engine::Joystick* js = Joystick()) js->Free();
    if (CharacterRagdoll* body = Ragdoll()) body->EnableRagdoll(FallIntoWaterRagdollImpulse, true);
    // Without a delay the scheduler runs the respawn at once and hands back no event; without a working
    // scheduler it hands back none either, and the respawn must not wait for ever.
    auto respawned = std::make_shared<bool>(false);
    pendingRespawn = Core::GameScheduler::Schedule(RespawnOnFallIntoWaterDelay,
                                                   [self = engine::Ref<Player>(this), respawned] {
                                                       *respawned = true;
                                                       if (self) self->Respawn();
                                                   });
    if (!pendingRespawn && !*respawned) Respawn();
    PlayerHost::CallFailureHaptic();
}

void Player::Respawn() {
    pendingRespawn.reset();
    ResetDeath();
    ResetSafePoint();
}

// The safe point is always the entry of the level's active chunk, the furthest one reached.
void Player::ResetSafePoint() {
    Levels::Level* level = PlayerHost::CallCurrentLevel();
    const int index = level ? level->CurrentActiveChunkIndex : -1;
    if (!level || index < 0 || index >= static_cast<int>(level->SpawnedChunks.size()) ||
        !level->SpawnedChunks[static_cast<size_t>(index)]) {
        engine::Log::Warning("Player: ResetSafePoint: no active chunk to respawn on; the player stays");
        return;
    }
    ResetAndPositionateOn(level->SpawnedChunks[static_cast<size_t>(index)]->ActiveInputConnection.get());
    placedOnSafePoint = true;
}

// ---- obstacles ----

// In the high-quality mode the ragdoll's bodies keep following the animation with their colliders on, but
// the ragdoll does not count as enabled: steering and the water test go on as in the capsule mode.
void Player::InvalidateCollisionDetectionMethod() {
    auto* capsule = GetComponentInChildren<PlayerCapsuleCollisionTrigger>(true);
    CharacterRagdoll* ragdoll = Ragdoll();
    if (!UseHighQualityCollisionDetection) {
        if (capsule) capsule->TriggerCollisionWithObstacle = true;
        if (ragdoll)
            for (auto* t :
                 ragdoll->gameObject()->GetComponentsInChildren<PlayerRagdollCollisionTrigger>(true))
                t->setEnabled(false);
        return;
    }
    if (capsule) capsule->TriggerCollisionWithObstacle = false;
    if (!ragdoll) return;
    for (engine::Rigidbody* body : ragdoll->Rigidbodies()) {
        for (engine::Collider* c : body->gameObject()->GetComponents<engine::Collider>()) c->setEnabled(true);
        auto* trigger = body->gameObject()->GetComponent<PlayerRagdollCollisionTrigger>();
        if (!trigger) trigger = body->gameObject()->AddComponent<PlayerRagdollCollisionTrigger>();
        trigger->ObstacleLayerMask = capsule ? capsule->CollisionLayerMask : engine::LayerMask{};
        body->setIsKinematic(true);
        trigger->setEnabled(true);
    }
}

void Player::FadeObject(engine::GameObject* g, engine::Collider* /*otherCollider*/) {
    if (!g) return;
    if (NPC* npc = g->GetComponent<NPC>()) {
        npc->OnCollisionWithPlayer(transform()->forward(), nullptr);
        return;
    }
    g->AddComponent<Levels::ObjectFader>();
}

void Player::OnCollisionWithObstacleTriggered(engine::Collider* otherCollider) {
    if (!otherCollider || PlayerHost::CallCurrentState() != GameState::Gameplay || isDead) return;
    // The ragdoll is enabled only while the body lies fallen (the high-quality mode leaves the flag off).
    const CharacterRagdoll* ragdoll = Ragdoll();
    if (ragdoll && ragdoll->IsEnabled()) return;
    engine::GameObject* other = otherCollider->gameObject();
    NPC* npc = FindNpc(other);
    if (npc && npc->Ragdoll() && npc->Ragdoll()->IsEnabled()) return;  // it has already fallen

    PlayerHost::CallOnPlayerCollisionWithObstacle(otherCollider);
    if (BumpSound.Clip) Core::Sound::SoundController::Instance()->Play(BumpSound);
    Chunk* chunk = otherCollider->GetComponentInParent<Chunk>();
    if (DecrementHealthAndStartDeathIfNeeded(DeathReason::CollisionWithObstacle,
                                             ObstacleCollisionRagdollImpulse, other)) {
        if (npc)
            npc->OnCollisionWithPlayer(transform()->forward(), nullptr);
        else if (chunk)
            chunk->PhysicalizeObject(otherCollider, ObstacleCollisionDefaultObstacleImpulse, false);
        return;
    }

    PlayerHost::CallFailureHaptic();
    Levels::ObjectGroupParent* group =
        Levels::ObjectGroupParent::GetGroupParentForObejctInChunk(other, chunk);
    PlayerHost::CallStartStumble();
    if (!group) {
        FadeObject(npc ? npc->gameObject() : other, otherCollider);
        return;
    }
    // A copy: fading may add components while the list is walked.
    const std::vector<engine::Ref<engine::GameObject>> members = group->AllObjects();
    for (const auto& member : members)
        if (member) FadeObject(member.get(), otherCollider);
}

// ---- dressing ----

PlayerCustomization* Player::Customization() {
    if (!customization) customization = GetComponent<PlayerCustomization>();
    return customization.get();
}

PlayerCustomizationPresets* Player::CustomizationPresets() {
    if (!customizationPresets) customizationPresets = GetComponent<PlayerCustomizationPresets>();
    return customizationPresets.get();
}

bool Player::UseCustomizationPresets() {
    return !PlayerHost::CallABTestUseCustomization();
}

// With the customization feature on, the player's own choice stays; otherwise the first levels wear their
// presets and every later level a look of its own, the same each time it is played.
void Player::InvalidateCustomizationForCurrentLevel() {
    PlayerCustomization* look = Customization();
    if (!look) return;
    PlayerCustomizationPresets* presets = CustomizationPresets();
    if (UseCustomizationPresets() && presets) {
        if (const PlayerCustomizationPreset* preset = presets->GetCustomizationPresetForCurrentLevel())
            look->ApplyPreset(*preset);
        else
            look->RandomizeCustomization(true);
    }
    look->InvalidateCustomization();
}

}  // namespace Classes::Impl::Characters
