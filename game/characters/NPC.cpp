/*
 * Keeps a passer-by's animator and ragdoll in step during its time on a chunk. Waking and enabling
 * start the animation, a bump hands the body to the ragdoll with the animator off, and a chunk
 * restore takes both back. The other chunk events are accepted and do nothing, apart from the
 * player's entry, which may set a trigger.
 */
#include "game/characters/NPC.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "framework/config/XConfig.h"
#include "game/characters/CharacterRagdoll.h"

namespace Classes::Impl::Characters {

void NPC::Describe(engine::FieldTable<NPC>& t) {
    t.Include<Character>();
    t.Field("AnimationName", &NPC::AnimationName);
    t.Field("PlayerEnterAnimationTrigger", &NPC::PlayerEnterAnimationTrigger);
    t.Field("CollisionWithPlayerImpulse", &NPC::CollisionWithPlayerImpulse);
    t.Field("FallOnCollisionWithPlayer", &NPC::FallOnCollisionWithPlayer);
}

void NPC::Awake() {
    PlayAnimation();
    prevSpeed = 0;
}

void NPC::OnEnable() {
    PlayAnimation();
}

void NPC::PlayAnimation() {
    engine::Animator* animator = AnimationStateMachine();
    if (!animator) return;
    if (AnimationName.empty()) {
        animator->setEnabled(false);
        return;
    }
    // Somewhere into its loop, so that the passers-by of a chunk do not all move as one.
    animator->Play(AnimationName, engine::Random::value());
}

void NPC::OnCollisionWithPlayer(engine::Vector3 playerDirection, engine::Collider*) {
    float impulseX = CollisionWithPlayerImpulse.x;
    float impulseY = CollisionWithPlayerImpulse.y;
    if (const auto& provider = Core::Config::XConfig::Instance()->AnalyticsProvider()) {
        impulseX = provider->GetFloat("npc_imp_x", impulseX);
        impulseY = provider->GetFloat("npc_imp_y", impulseY);
    }
    CharacterRagdoll* ragdoll = Ragdoll();
    if (!FallOnCollisionWithPlayer || !ragdoll) return;
    // The sign survives: a direction x of -0.5 with an impulse x of 4 gives -2, a push against the
    // facing.
    const float s = playerDirection.x * impulseX;
    ragdoll->EnableRagdoll(engine::Vector2(s, impulseY), true);
}

void NPC::OnChunkPositionated(Levels::ChunkConnection*, Levels::ChunkConnection*) {}
void NPC::OnChunkAppearBegin() {}
void NPC::OnChunkAppearEnd() {}
void NPC::OnChunkDissapearBegin() {}
void NPC::OnChunkDissapearEnd() {}

void NPC::OnChunkRestore() {
    // The ragdoll goes first because it enables the animator, which PlayAnimation then starts or,
    // with an empty name, switches off again.
    if (CharacterRagdoll* ragdoll = Ragdoll()) ragdoll->DisableRagdoll(true);
    PlayAnimation();
}

bool NPC::HasPlayerEnterAnimationTrigger() const {
    // all_of is true for an empty string, so that counts as blank; the unsigned char matters
    // because isspace is undefined for negative values.
    return !std::all_of(PlayerEnterAnimationTrigger.begin(), PlayerEnterAnimationTrigger.end(),
                        [](unsigned char c) { return std::isspace(c) != 0; });
}

void NPC::OnPlayerEnter() {
    if (!HasPlayerEnterAnimationTrigger()) return;
    if (engine::Animator* animator = AnimationStateMachine())
        animator->SetTrigger(PlayerEnterAnimationTrigger);
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::NPC);
