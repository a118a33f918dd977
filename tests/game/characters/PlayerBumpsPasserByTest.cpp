// The player walking into a passer-by that is set not to fall: it stays up, and every bump costs him a point.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "game/characters/NPC.h"
#include "game/levels/ObjectFader.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Characters::NPC;
using Classes::Impl::Levels::ObjectFader;

namespace {

class PlayerBumpsPasserByTest : public PlayerTest {
protected:
    PlayerBumpsPasserByTest() { stopWhenNoInput = true; }

    // A passer-by on chunk 0 at local (x, z) facing +X, with its standing capsule on the obstacle layer.
    NPC* AddPasserBy(const std::string& name, float x, float z, bool falls = true) {
        CharacterRig npcRig = BuildCharacterRig(scene, name, {x, FloorTopY, z});
        npcRig.Root->transform()->SetParent(ChunkAt(0)->transform());
        npcRig.Root->transform()->setEulerAngles({0, 90, 0});
        npcRig.Root->setLayer(ObstacleLayer);
        npcRig.Root->AddComponent<CapsuleCollider>();
        NPC* npc = npcRig.Root->AddComponent<NPC>();
        npc->CollisionWithPlayerImpulse = {10, 10};
        npc->FallOnCollisionWithPlayer = falls;
        npcRig.Activate();
        return npc;
    }
    void Hit(GameObject* o) { player->OnCollisionWithObstacleTriggered(o->GetComponent<Collider>()); }
    static bool Fallen(NPC* npc) { return npc->Ragdoll()->IsEnabled(); }
};

// Falling over, alone, in a group and on a lethal hit, is tested with the player's harm; here the passer-by
// that is set not to fall.
TEST_F(PlayerBumpsPasserByTest, OneThatDoesNotFallStaysUpAndStillCountsAsAHit) {
    player->MaxHealth = 3;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    NPC* statue = AddPasserBy("Statue", 2, 0, false);
    Hit(statue->gameObject());
    EXPECT_FALSE(Fallen(statue));
    EXPECT_EQ(player->CurrentHealth, 2);
    EXPECT_EQ(statue->gameObject()->GetComponent<ObjectFader>(), nullptr) << "a passer-by never fades";
    Hit(statue->gameObject());
    EXPECT_EQ(player->CurrentHealth, 1) << "standing, it is an obstacle every time";
}

}  // namespace
