// Movable obstacles (spin and the slide cycle), groups of objects that vanish together, and the fader that
// hides a bumped object and brings it back at a restart.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/NPC.h"
#include "game/levels/Chunk.h"
#include "game/levels/InteractiveObstacle.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ObjectFader.h"
#include "game/levels/ObjectGroupParent.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace Classes::Impl::Levels;

namespace {

// Compares by the length of the difference, because vectors turned by a quaternion carry rounding
// errors and would rarely match exactly.
bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return (a - b).magnitude() < eps;
}

class InteractiveObstacleTest : public tipsy::test::SceneTest {
protected:
    // A wall at local x = 1 that slides 4 along X, so its far end is x = 5. Both eases are linear,
    // which lets the tests work out a position by hand: with in = 1 s, half a second gives 1 + 4 *
    // 0.5 = 3.
    InteractiveObstacle* MakeSlider(float in, float wait, float out) {
        GameObject* go = scene.CreateGameObject("Wall");
        go->transform()->setLocalPosition({1, 2, 3});
        auto* o = go->AddComponent<InteractiveObstacle>();
        o->Move = true;
        o->MoveOffset = {4, 0, 0};
        o->MoveInTime = in;
        o->MoveWaitTime = wait;
        o->MoveOutTime = out;
        o->MoveInEase = Ease::Linear;
        o->MoveOutEase = Ease::Linear;
        return o;
    }
    float X(InteractiveObstacle* o) { return o->transform()->localPosition().x; }
};

TEST_F(InteractiveObstacleTest, TheSlideCycleGoesOutRestsComesBackRestsAndRepeatsEveryThreeSeconds) {
    InteractiveObstacle* o = MakeSlider(1, 0.5f, 1);
    o->OnChunkAppearBegin();
    // One cycle counts the wait twice, once at each end: 1 + 0.5 + 1 + 0.5 = 3 s.
    EXPECT_FLOAT_EQ(o->MoveSequence().Duration(false), 3.0f);
    const float dt = 0.05f;
    struct Sample {
        float at;
        float x;
    };
    // Out in 1 s, rest 0.5 s, back in 1 s, rest 0.5 s; then again.
    const Sample samples[] = {{0.5f, 3},  {1.0f, 5}, {1.25f, 5}, {1.5f, 5}, {2.0f, 3}, {2.5f, 1},
                              {2.75f, 1}, {3.5f, 3}, {4.0f, 5},  {5.5f, 1}, {6.5f, 3}};
    float now = 0;
    for (const Sample& s : samples) {
        // The margin absorbs rounding in the summed steps. Without it one step too many could run
        // before a sample, and at 4 units per second that is 0.2 units, far beyond the tolerance.
        // The sample at 3.5 s lies 0.5 s into the second cycle, hence x = 3 again.
        while (now < s.at - 1e-4f) {
            Step(1, dt);
            now += dt;
        }
        EXPECT_NEAR(X(o), s.x, 1e-3f) << "at " << s.at << " s";
    }
    EXPECT_FLOAT_EQ(o->transform()->localPosition().y, 2);
}

// A restore starts the cycle from wherever the wall stands and does not return it first. Stopped
// at x = 3, it takes 3 as its new rest, reaches 3 + 4 = 7 after one second, and is back at 3 after
// the 0.5 s wait and the 1 s return.
TEST_F(InteractiveObstacleTest, AResetAwayFromRestMakesThatPlaceTheNewRest) {
    InteractiveObstacle* o = MakeSlider(1, 0.5f, 1);
    o->OnChunkRestore();
    StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(X(o), 3, 1e-3f);
    o->OnChunkRestore();  // halfway out
    StepSeconds(1.0f, 0.05f);
    EXPECT_NEAR(X(o), 7, 1e-3f);
    StepSeconds(1.5f, 0.05f);
    EXPECT_NEAR(X(o), 3, 1e-3f);
}

TEST_F(InteractiveObstacleTest, OnlyAppearBeginAndRestoreStartTheSlideAndNothingMovesWithoutMove) {
    InteractiveObstacle* o = MakeSlider(1, 0, 1);
    // None of these five events may create a slide, so the wall stays at x = 1 and the sequence is
    // inactive.
    o->OnChunkPositionated(nullptr, nullptr);
    o->OnChunkAppearEnd();
    o->OnChunkDissapearBegin();
    o->OnChunkDissapearEnd();
    o->OnPlayerEnter();
    StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(X(o), 1);
    EXPECT_FALSE(o->MoveSequence().IsActive());

    // With Move off, even the event that normally starts the slide has no effect.
    o->Move = false;
    o->OnChunkAppearBegin();
    StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(X(o), 1);
}

TEST_F(InteractiveObstacleTest, SpinsAboutWorldAxesByAxisTimesSpeedPerSecond) {
    GameObject* parent = scene.CreateGameObject("Tilted");
    // The tilt turns the bar's own Y axis into world -X. A spin about the local axis would swing
    // forward up or down, so only a spin about world Y can give the expected (1, 0, 0). The tilt
    // about Z leaves forward itself at (0, 0, 1) beforehand.
    parent->transform()->setEulerAngles({0, 0, 90});
    GameObject* bar = scene.CreateGameObject("Bar", parent->transform());
    auto* o = bar->AddComponent<InteractiveObstacle>();
    o->Rotate = true;
    o->RotateAxis = {0, 1, 0};
    o->RotateSpeed = 90;
    Vector3 before = bar->transform()->rotation() * Vector3::forward();
    StepSeconds(1.0f, 0.05f);
    // A quarter turn about world Y, whatever the parent's tilt: forward (0, 0, 1) becomes (1, 0, 0).
    EXPECT_TRUE(Near(before, {0, 0, 1}));
    EXPECT_TRUE(Near(bar->transform()->rotation() * Vector3::forward(), {1, 0, 0}));
    // The flag is read while running: after it is cleared, ten more frames must not turn the bar.
    o->Rotate = false;
    Quaternion stopped = bar->transform()->rotation();
    Step(10);
    EXPECT_TRUE(Near(bar->transform()->rotation() * Vector3::forward(), stopped * Vector3::forward()));
}

// Supplies an active chunk and objects beneath it. Group lookups search within a chunk, so Add
// places an object directly under the chunk unless another parent is given.
class GroupTest : public tipsy::test::SceneTest {
protected:
    GroupTest() {
        chunkObject = scene.CreateGameObject("Chunk");
        // The Chunk is added while its object is inactive, so that it is already in place when the
        // object is switched on.
        chunkObject->SetActive(false);
        chunk = chunkObject->AddComponent<Chunk>();
        chunkObject->SetActive(true);
    }
    GameObject* Add(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateGameObject(name, (parent ? parent : chunkObject)->transform());
    }
    // A missing group counts as not containing the object, so a failed lookup makes the
    // expectation fail instead of dereferencing null.
    static bool Has(ObjectGroupParent* g, GameObject* o) { return g && g->Contains(o); }

    GameObject* chunkObject = nullptr;
    Chunk* chunk = nullptr;
};

TEST_F(GroupTest, AMemberListedInChildObjectsFindsTheWholeGroupIncludingNonChildren) {
    GameObject* table = Add("Table");
    GameObject* cup = Add("Cup", table);
    GameObject* chair = Add("Chair");  // beside the table, not its child
    auto* group = table->AddComponent<ObjectGroupParent>();
    group->ChildObjects = {Ref<GameObject>(cup), Ref<GameObject>(chair)};

    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(chair, chunk), group);
    auto& all = group->AllObjects();
    ASSERT_EQ(all.size(), 3u);
    // The listed objects come first, in their listed order, and the owner last, although the owner
    // is not in ChildObjects.
    EXPECT_EQ(all[0].get(), cup);
    EXPECT_EQ(all[1].get(), chair);
    EXPECT_EQ(all[2].get(), table);
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(table, chunk), group);
    // Repeated lookups return the existing component and do not add a second one to the table.
    EXPECT_EQ(table->GetComponents<ObjectGroupParent>().size(), 1u);
}

TEST_F(GroupTest, AChildlessObjectOutsideEveryGroupHasNoGroup) {
    GameObject* crate = Add("Crate");
    // A lookup can create a group as a side effect, so the next check makes sure that none was
    // left on the crate.
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(crate, chunk), nullptr);
    EXPECT_EQ(crate->GetComponent<ObjectGroupParent>(), nullptr);
}

TEST_F(GroupTest, AnObjectWithChildrenFormsAGroupOfItselfAndItsDirectChildrenOnce) {
    GameObject* bench = Add("Bench");
    GameObject* leg = Add("Leg", bench);
    GameObject* foot = Add("Foot", leg);
    // No group exists yet; the lookup adds one to the bench. It takes only direct children: the
    // leg joins, the foot one level down does not.
    ObjectGroupParent* group = ObjectGroupParent::GetGroupParentForObejctInChunk(bench, chunk);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject(), bench);
    EXPECT_TRUE(Has(group, leg));
    EXPECT_TRUE(Has(group, bench));
    EXPECT_FALSE(Has(group, foot));
    // Hitting the child later finds the same group and adds nobody twice.
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(leg, chunk), group);
    // Only the leg is listed. The bench belongs to the group as its owner, without an entry of its
    // own.
    EXPECT_EQ(group->ChildObjects.size(), 1u);
}

TEST_F(GroupTest, ANonPlayerCharacterNeverFormsAGroupButIsFoundInOne) {
    GameObject* npc = Add("Passer-by");
    npc->AddComponent<Classes::Impl::Characters::NPC>();
    GameObject* arm = Add("Arm", npc);
    // The arm's parent has a child and would otherwise qualify as a group, but a parent with an
    // NPC component is passed over and gets none.
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(arm, chunk), nullptr);
    EXPECT_EQ(npc->GetComponent<ObjectGroupParent>(), nullptr);

    GameObject* stall = Add("Stall");
    auto* group = stall->AddComponent<ObjectGroupParent>();
    group->ChildObjects = {Ref<GameObject>(npc)};
    // The arm is not listed anywhere itself; it is found through its parent, which the stall
    // lists.
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(arm, chunk), group);
}

TEST_F(GroupTest, GroupsOnInactiveObjectsOfTheChunkAreNotSearched) {
    GameObject* shelf = Add("Shelf");
    GameObject* box = Add("Box");
    auto* group = shelf->AddComponent<ObjectGroupParent>();
    group->ChildObjects = {Ref<GameObject>(box)};
    // The shelf still lists the box, but once it is inactive its group is skipped. The box has no
    // children to form a group from, so the lookup ends with null.
    shelf->SetActive(false);
    EXPECT_EQ(ObjectGroupParent::GetGroupParentForObejctInChunk(box, chunk), nullptr);
}

class ObjectFaderTest : public GroupTest {
protected:
    // An object with an enabled collider and no renderer. Tests that expect fading add a
    // MeshRenderer, because the fader does nothing without one.
    GameObject* Solid(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = Add(name, parent);
        go->AddComponent<BoxCollider>();
        return go;
    }
};

TEST_F(ObjectFaderTest, CollidersGoAtOnceTheRendererAfterTheFlashAndBothComeBackOnRestore) {
    GameObject* host = scene.CreateGameObject("Host");
    // The host's value sets how long the renderer stays on, here 0.5 s. The checks after 0.4 s and
    // 0.6 s of stepping lie on either side of it.
    host->AddComponent<LevelHost>()->DeathColorInvertInEndTime = [] { return 0.5f; };
    GameObject* barrel = Solid("Barrel");
    auto* renderer = barrel->AddComponent<MeshRenderer>();
    GameObject* lid = Solid("Lid", barrel);
    GameObject* hidden = Solid("Hidden", barrel);
    hidden->SetActive(false);
    auto* off = Solid("Off", barrel)->GetComponent<BoxCollider>();
    off->setEnabled(false);

    auto* fader = barrel->AddComponent<ObjectFader>();
    Step();
    EXPECT_FALSE(barrel->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(lid->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(hidden->GetComponent<BoxCollider>()->enabled());
    // Only the barrel and the lid are recorded. Hidden is inactive and is left alone, and Off was
    // disabled beforehand, so neither counts as switched off by the fader.
    EXPECT_EQ(fader->disabledColliders().size(), 2u);
    EXPECT_TRUE(renderer->enabled());
    StepSeconds(0.4f);
    EXPECT_TRUE(renderer->enabled());
    StepSeconds(0.2f);
    EXPECT_FALSE(renderer->enabled());

    // One recorded collider is destroyed before the restore, which must skip it and still bring
    // back the others.
    scene.DestroyImmediate(lid);
    fader->OnChunkRestore();
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(barrel->GetComponent<BoxCollider>()->enabled());
    // The restore turns on only what the fader turned off, so a collider that was off from the
    // start stays off.
    EXPECT_FALSE(off->enabled());
    // The fader removes itself on restore, and the component is gone after one more frame.
    Step();
    EXPECT_EQ(barrel->GetComponent<ObjectFader>(), nullptr);
}

// The exemption covers the character's whole subtree: the hand has no NPC component of its own but
// keeps its collider because its parent has one.
TEST_F(ObjectFaderTest, ANonPlayerCharactersCollidersInsideAFadedObjectStayOn) {
    GameObject* cart = Solid("Cart");
    cart->AddComponent<MeshRenderer>();
    GameObject* npc = Solid("Vendor", cart);
    npc->AddComponent<Classes::Impl::Characters::NPC>();
    GameObject* hand = Solid("Hand", npc);
    cart->AddComponent<ObjectFader>();
    Step();
    EXPECT_FALSE(cart->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(npc->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(hand->GetComponent<BoxCollider>()->enabled());
}

TEST_F(ObjectFaderTest, ARestoreBeforeTheHideIsDueCancelsItAndTheObjectStaysInView) {
    GameObject* host = scene.CreateGameObject("Host");
    host->AddComponent<LevelHost>()->DeathColorInvertInEndTime = [] { return 0.5f; };
    GameObject* bench = Solid("Bench");
    auto* renderer = bench->AddComponent<MeshRenderer>();
    bench->AddComponent<ObjectFader>();
    // At 0.2 s the colliders are already off while the renderer has 0.3 s left, so the restore
    // falls between the two effects.
    StepSeconds(0.2f);
    ASSERT_TRUE(renderer->enabled());
    ASSERT_FALSE(bench->GetComponent<BoxCollider>()->enabled());
    chunk->RestoreChunk();
    // Runs well past the moment when the hide was due, to show that it was cancelled and not just
    // delayed.
    StepSeconds(1);
    EXPECT_TRUE(renderer->enabled()) << "the hide was due 0.3 s after the restore";
    EXPECT_TRUE(bench->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(bench->GetComponent<ObjectFader>(), nullptr);

    // A later bump fades it again as usual.
    bench->AddComponent<ObjectFader>();
    StepSeconds(0.6f);
    EXPECT_FALSE(renderer->enabled());
}

// The renderer is checked before anything else is touched: without one, the colliders stay on too
// and nothing is recorded for a restore.
TEST_F(ObjectFaderTest, WithoutARendererTheFaderDoesNothingAtAll) {
    GameObject* post = Solid("Post");
    auto* fader = post->AddComponent<ObjectFader>();
    StepSeconds(1);
    EXPECT_TRUE(post->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(fader->disabledColliders().empty());
    EXPECT_EQ(fader->targetRenderer(), nullptr);
}

TEST_F(ObjectFaderTest, KeepingCollidersOnLeavesThemAlone) {
    GameObject* flag = Solid("Flag");
    auto* renderer = flag->AddComponent<MeshRenderer>();
    auto* fader = flag->AddComponent<ObjectFader>();
    // Setting this after AddComponent is early enough, because colliders are switched off in the
    // first frame and not when the component is added.
    fader->DisableCollider = false;
    // There is no host in this scene, so the fader falls back on its default delay; the extra 0.05
    // s carries the test just past it.
    StepSeconds(ObjectFader::DefaultHideDelay + 0.05f);
    EXPECT_TRUE(flag->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(ObjectFaderTest, TheChunksRestoreFindsAFaderAddedAfterItWasCreated) {
    GameObject* crate = Solid("Crate");
    auto* renderer = crate->AddComponent<MeshRenderer>();
    crate->AddComponent<ObjectFader>();
    StepSeconds(1);
    ASSERT_FALSE(renderer->enabled());
    // The restore has to look for receivers at the time of the call. The crate and its fader did
    // not exist when the chunk was set up, so a list made then would miss them.
    chunk->RestoreChunk();
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(crate->GetComponent<BoxCollider>()->enabled());
    Step();
    EXPECT_EQ(crate->GetComponent<ObjectFader>(), nullptr);
}

}  // namespace
