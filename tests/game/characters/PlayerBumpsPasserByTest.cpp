// The player walking into passers-by: a bump costs him a point and knocks the passer-by over (on a survived
// hit, on the lethal one and as a member of a hit group), one that does not fall stays up, and a fallen one
// is no obstacle any more.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "game/characters/NPC.h"
#include "game/levels/ObjectFader.h"
#include "game/levels/ObjectGroupParent.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::Characters::NPC;
using Classes::Impl::Levels::ObjectFader;
using Classes::Impl::Levels::ObjectGroupParent;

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

TEST_F(PlayerBumpsPasserByTest, ABumpCostsAPointAndKnocksThePasserByOverOnceOnly) {
    player->MaxHealth = 3;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    NPC* npc = AddPasserBy("Walker", 2, 0);
    Hit(npc->gameObject());
    EXPECT_TRUE(Fallen(npc));
    EXPECT_EQ(npc->gameObject()->GetComponent<ObjectFader>(), nullptr) << "a passer-by falls instead of fading";
    EXPECT_EQ(player->CurrentHealth, 2);
    Hit(npc->gameObject());  // lying on the floor now
    EXPECT_EQ(player->CurrentHealth, 2);

    NPC* statue = AddPasserBy("Statue", -2, 0, false);
    Hit(statue->gameObject());
    EXPECT_FALSE(Fallen(statue));
    EXPECT_EQ(player->CurrentHealth, 1) << "one that stays up still counts as a hit";
}

TEST_F(PlayerBumpsPasserByTest, TheLethalBumpAndAHitGroupKnockPassersByOver) {
    player->MaxHealth = 0;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    NPC* npc = AddPasserBy("Walker", 2, 0);
    Hit(npc->gameObject());
    EXPECT_TRUE(player->IsDead());
    EXPECT_TRUE(Fallen(npc));

    player->MaxHealth = 5;
    player->ResetAndPositionateOn(level->PlayerSpawnAnchor.get());
    GameObject* bench = AddObstacle(0, "Bench", -2, 2);
    NPC* sitter = AddPasserBy("Sitter", -2, 3);
    bench->AddComponent<ObjectGroupParent>()->ChildObjects = {Ref<GameObject>(sitter->gameObject())};
    Hit(bench);
    EXPECT_NE(bench->GetComponent<ObjectFader>(), nullptr);
    EXPECT_TRUE(Fallen(sitter));
    EXPECT_EQ(sitter->gameObject()->GetComponent<ObjectFader>(), nullptr);
}

}  // namespace
