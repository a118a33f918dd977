// A passer-by standing on a chunk: plays its animation, may react when the player walks onto its chunk, and
// falls over as a ragdoll when the player bumps into it, until the chunk is restored for a restart.
#pragma once

#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Vector.h"
#include "game/characters/Character.h"
#include "game/levels/IChunkEventReceiver.h"

namespace engine {
class Collider;
}

namespace Classes::Impl::Characters {

class NPC : public Character, public Levels::IChunkEventReceiver {
public:
    // The animation state played, from a point of its loop drawn from the shared random sequence; empty
    // switches the animation state machine off.
    std::string AnimationName = "Idle";
    // Trigger set when the player enters the chunk; empty or blank means none.
    std::string PlayerEnterAnimationTrigger;
    // The ragdoll's push when bumped: x along the passer-by's facing, y upwards. Remote keys "npc_imp_x" and
    // "npc_imp_y" of the analytics provider, read at every bump.
    engine::Vector2 CollisionWithPlayerImpulse;
    bool FallOnCollisionWithPlayer = true;

    static void Describe(engine::FieldTable<NPC>& t);

    void Awake() override;
    void OnEnable() override;

    // The player walked into this passer-by heading along playerDirection. Only its x component pushes,
    // and along the passer-by's own facing.
    void OnCollisionWithPlayer(engine::Vector3 playerDirection, engine::Collider* myCollider);
    void PlayAnimation();

    void OnChunkPositionated(Levels::ChunkConnection* otherChunkConnection,
                             Levels::ChunkConnection* myChunkConnection) override;
    void OnChunkAppearBegin() override;
    void OnChunkAppearEnd() override;
    void OnChunkDissapearBegin() override;
    void OnChunkDissapearEnd() override;
    // The level restarts here: the passer-by gets up and plays its animation again.
    void OnChunkRestore() override;
    void OnPlayerEnter() override;

    // Whether PlayerEnterAnimationTrigger names a trigger at all (it is neither empty nor blank).
    bool HasPlayerEnterAnimationTrigger() const;
};

}  // namespace Classes::Impl::Characters
