// The character base (the walk parameter and "Idle") and the ragdoll that takes over the body.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/characters/PlayerHost.h"
#include "tests/game/characters/CharacterRig.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl;
using namespace Classes::Impl::Characters;

namespace {

class CharacterTest : public tipsy::test::SceneTest {
protected:
    CharacterTest() {
        rig = tipsy::test::BuildCharacterRig(scene, "Walker", {0, 0, 0});
        // The character is added while the root is still inactive, so it wakes together with the
        // finished rig.
        character = rig.Root->AddComponent<Character>();
        rig.Activate();
        host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        // The host asks for the state through this callback, so a test changes the game state just
        // by assigning `state`.
        host->CurrentState = [this] { return state; };
    }

    // Looks only at colliders on the bodies' own objects. The foot triggers sit on child objects
    // and are not covered, so tests check them separately.
    bool AllCollidersEnabled(bool enabled) {
        for (Rigidbody* body : rig.Ragdoll->Rigidbodies())
            for (Collider* c : body->gameObject()->GetComponents<Collider>())
                if (c->enabled() != enabled) return false;
        return true;
    }
    bool AllKinematic(bool kinematic) {
        for (Rigidbody* body : rig.Ragdoll->Rigidbodies())
            if (body->isKinematic() != kinematic) return false;
        return true;
    }

    tipsy::test::CharacterRig rig;
    Character* character = nullptr;
    PlayerHost* host = nullptr;
    GameState state = GameState::Gameplay;
};

TEST_F(CharacterTest, FindsItsAnimatorAndTheRagdollOfAnActiveChildAndTheRagdollFindsItsCharacter) {
    EXPECT_EQ(character->AnimationStateMachine(), rig.Animator);
    EXPECT_EQ(character->Ragdoll(), rig.Ragdoll);
    EXPECT_EQ(rig.Ragdoll->Character(), character);
    EXPECT_EQ(rig.Ragdoll->Rigidbodies().size(), 3u);

    // A ragdoll on an inactive child is not the character's.
    tipsy::test::CharacterRig other = tipsy::test::BuildCharacterRig(scene, "Other", {5, 0, 0});
    auto* second = other.Root->AddComponent<Character>();
    // Switched off before Activate, so the character wakes with no active ragdoll below it.
    other.Ragdoll->gameObject()->SetActive(false);
    other.Activate();
    EXPECT_EQ(second->Ragdoll(), nullptr);
    // Inactive bodies still count as the ragdoll's.
    other.Ragdoll->gameObject()->SetActive(true);
    other.LeftLeg->gameObject()->SetActive(false);
    EXPECT_EQ(other.Ragdoll->Rigidbodies().size(), 3u);
}

// The player has a body per gender and shows one: the ragdoll is the one of the body shown.
TEST_F(CharacterTest, TheRagdollFollowsTheBodyThatIsShown) {
    GameObject* herBody = scene.CreateGameObject("Female", rig.Root->transform());
    auto* hers = herBody->AddComponent<CharacterRagdoll>();
    herBody->SetActive(false);
    EXPECT_EQ(character->Ragdoll(), rig.Ragdoll);

    rig.Ragdoll->gameObject()->SetActive(false);
    herBody->SetActive(true);
    // No frame passes between the switch and this check: the answer must already be right on the
    // next call.
    EXPECT_EQ(character->Ragdoll(), hers);
    herBody->SetActive(false);
    rig.Ragdoll->gameObject()->SetActive(true);
    EXPECT_EQ(character->Ragdoll(), rig.Ragdoll);

    // A character switched off as a whole keeps its ragdoll.
    rig.Root->SetActive(false);
    EXPECT_EQ(character->Ragdoll(), rig.Ragdoll);
}

// Each row: the walk flag over three frames, the game state, and what "Speed" and "Idle" show after each.
TEST_F(CharacterTest, SpeedFollowsTheWalkAndIdleFiresWhenTheWalkStopsDuringPlayOnly) {
    struct Row {
        const char* name;
        bool movable;
        GameState state;
        bool walking[3];
        float speed[3];
        bool idle[3];
    };
    // Every row ends with a frame that does not walk. The rows share one character, so a row
    // ending in a walk could make the next one fire "Idle" on its first frame.
    const Row rows[] = {
        {"walk then stop in play",
         true,
         GameState::Gameplay,
         {true, true, false},
         {0.4f, 0.4f, 0},
         {0, 0, 1}},
        {"stop in the menu", true, GameState::MainMenu, {true, false, false}, {0.4f, 0, 0}, {0, 0, 0}},
        {"standing from the start", true, GameState::Gameplay, {false, false, false}, {0, 0, 0}, {0, 0, 0}},
        {"not movable", false, GameState::Gameplay, {true, false, false}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        character->IsMovable = row.movable;
        state = row.state;
        // Gives each row the same start, whatever the row before left in the parameter; the row
        // that is not movable expects it to stay 0.
        rig.Animator->SetFloat("Speed", 0);
        for (int frame = 0; frame < 3; ++frame) {
            // A trigger stays set in this rig until it is reset, so without this an "Idle" from an
            // earlier frame would be counted again.
            rig.ResetTriggers();
            character->IsMovingForward = row.walking[frame];
            Step();
            EXPECT_FLOAT_EQ(rig.Animator->GetFloat("Speed"), row.speed[frame]) << "frame " << frame;
            EXPECT_EQ(rig.Is("Idle"), row.idle[frame]) << "frame " << frame;
        }
    }
}

TEST_F(CharacterTest, AStopAfterBeingUnmovableFiresNoIdle) {
    character->IsMovingForward = true;
    Step();
    character->IsMovable = false;  // the walk value of the last frame is forgotten
    Step();
    character->IsMovable = true;
    // The walk ends in the same frame in which the character becomes movable again. If the walk
    // from the first step were still remembered, this would look like a stop and fire "Idle".
    character->IsMovingForward = false;
    rig.ResetTriggers();
    Step();
    EXPECT_FALSE(rig.Is("Idle"));
}

TEST_F(CharacterTest, EnablingTheRagdollFreesTheBodiesAndPushesTheCentreAlongTheFacing) {
    // A yaw of 90 degrees turns forward from +Z to +X, so a push along a fixed world axis would
    // not pass for one along the facing.
    rig.Root->transform()->setEulerAngles({0, 90, 0});  // facing +X
    Step();
    // The first number pushes along the facing and the second upwards; the flag switches the
    // animator off as well.
    rig.Ragdoll->EnableRagdoll(Vector2{20, 30}, true);
    EXPECT_TRUE(rig.Ragdoll->IsEnabled());
    EXPECT_FALSE(rig.Animator->enabled());
    EXPECT_TRUE(AllCollidersEnabled(true));
    EXPECT_TRUE(AllKinematic(false));
    EXPECT_TRUE(rig.LeftFoot->enabled());
    Step();
    const Vector3 v = rig.Hips->velocity();
    // The hips alone would reach 20 / 10 = 2 m/s. If the legs of 4 kg each were dragged along
    // fully it would be 20 / 18, about 1.1, so the bound of 0.5 leaves room for the joints.
    EXPECT_GT(v.x, 0.5f);  // 20 N·s on 10 kg along +X, held back a little by the legs
    EXPECT_NEAR(v.z, 0, 0.2f);
    EXPECT_GT(v.y, 0.5f);

    rig.Ragdoll->DisableRagdoll(true);
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_TRUE(rig.Animator->enabled());
    EXPECT_TRUE(AllCollidersEnabled(false));
    EXPECT_TRUE(AllKinematic(true));
    // Going back to kinematic must also clear the motion, so that none is left over from the fall.
    EXPECT_EQ(rig.Hips->velocity(), Vector3::zero());
    EXPECT_EQ(rig.Hips->angularVelocity(), Vector3::zero());
}

TEST_F(CharacterTest, TheAnimationIsLeftAloneUnlessAsked) {
    rig.Ragdoll->EnableRagdoll(false);
    EXPECT_TRUE(rig.Animator->enabled());
    // Switched off by hand so that the next call would be seen if it turned the animator back on.
    rig.Animator->setEnabled(false);
    rig.Ragdoll->DisableRagdoll(false);
    EXPECT_FALSE(rig.Animator->enabled());
}

TEST_F(CharacterTest, ACustomDepenetrationVelocityReachesEveryBodyOnlyWhenPositive) {
    const float before = rig.Hips->maxDepenetrationVelocity();
    rig.Ragdoll->SetRagdollEnabled(true);
    // The custom value has not been touched yet, so switching the ragdoll on must leave the
    // engine's own limit in place.
    for (Rigidbody* body : rig.Ragdoll->Rigidbodies()) EXPECT_EQ(body->maxDepenetrationVelocity(), before);
    rig.Ragdoll->CustomMaxDepenetrationVelocity = 3;
    // The value is handed to the bodies when the ragdoll is switched off too, not only when it is
    // switched on.
    rig.Ragdoll->SetRagdollEnabled(false);
    for (Rigidbody* body : rig.Ragdoll->Rigidbodies()) EXPECT_EQ(body->maxDepenetrationVelocity(), 3);
}

TEST_F(CharacterTest, ARagdollWhoseCentreSinksBelowItsFloorHeightIsFrozen) {
    struct Row {
        float hipsY;
        bool frozen;
    };
    // The two heights lie on either side of the limit. The order matters little to the setup,
    // since EnableRagdoll is called again for each row, but the first row leaves the ragdoll
    // running.
    for (const Row row : {Row{-6.5f, false}, Row{-7.5f, true}}) {
        SCOPED_TRACE(row.hipsY);
        rig.Ragdoll->EnableRagdoll(Vector2{0, 0}, true);
        // Every body is moved by the same offset, so the joints are not stretched. In the first
        // row the hips start at 1.0, which makes the drop -6.5 - 1.0 = -7.5.
        const Vector3 drop{0, row.hipsY - rig.Hips->position().y, 0};
        for (Rigidbody* body : rig.Ragdoll->Rigidbodies()) body->setPosition(body->position() + drop);
        Step();
        EXPECT_EQ(rig.Ragdoll->IsEnabled(), !row.frozen);
        EXPECT_EQ(AllKinematic(true), row.frozen);
        EXPECT_EQ(AllCollidersEnabled(false), row.frozen);
    }
}

}  // namespace
