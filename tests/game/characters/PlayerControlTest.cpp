// The player's control: steering by the joystick through the shortest turn, the dead zone, when the joystick
// is available, walking and standing with the walk and "Idle" triggers, the chunk under the feet, placement,
// the finish mark, the turns towards the camera and the outline.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/config/XConfig.h"
#include "game/characters/CharacterRagdoll.h"
#include "game/levels/LevelHost.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/game/characters/PlayerFixture.h"

using namespace engine;
using namespace tipsy::test;
using Classes::Impl::GameState;
using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerCapsuleCollisionTrigger;

namespace {

using PlayerControlTest = PlayerTest;

// Each row: the heading at the start, the joystick's drag, the target it gives and the way the heading goes.
TEST_F(PlayerControlTest, SteeringTurnsTheShortWayTowardsTheJoystickAndExactlyOppositeTurnsUp) {
    // Each row gives a start heading and a drag. The heading that drag asks for runs clockwise
    // from +Z, so (1, 0) is 90, (0, -1) is 180 and (-1, 0) is 270.
    struct Row {
        const char* name;
        float from;
        Vector2 drag;
        float target;
        int way;  // +1 the heading grows, -1 it shrinks
    };
    // The way column follows from the signed shortest difference. From 350 to 180 it is -170, so
    // the heading shrinks; from 100 to 270 it is +170, so it grows. From 0 to 180 both ways are
    // equally long, and the rule under test settles the tie upwards.
    const Row rows[] = {
        {"from 350 down turns through 270", 350, {0, -1}, 180, -1},
        {"exactly opposite turns up", 0, {0, -1}, 180, +1},
        {"from 10 to the right", 10, {1, 0}, 90, +1},
        {"from 100 to the left turns through 180", 100, {-1, 0}, 270, +1},
    };
    player->IgnoreWater = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The last row's drag is let go and a frame is run before the heading is set. Otherwise
        // the old drag could still steer away from the new start heading.
        Release();
        Step();
        SetHeading(row.from);
        player->IsMovingForward = true;
        // The log is emptied just before the drag, so entries 0 to 2 belong to the first steered
        // frame of this row. The checks after the loop depend on that.
        debugLog.clear();
        Drag(row.drag.x, row.drag.y);
        float previous = row.from;
        for (int frame = 0; frame < 90; ++frame) {
            Step();
            // DeltaAngle gives the signed short difference, so a step across 0 or 360 counts as a
            // few degrees and not as a jump. Multiplied by the way column it must not be negative,
            // which catches even one frame turning back.
            const float turned = Mathf::DeltaAngle(previous, Heading());
            EXPECT_GE(turned * static_cast<float>(row.way), -1e-3f) << "frame " << frame;
            EXPECT_LE(std::fabs(Mathf::DeltaAngle(row.from, Heading())), 180.01f);
            previous = Heading();
        }
        // Ninety frames bring the heading within one degree of the target. Comparing through
        // DeltaAngle keeps the check valid whether a heading is given as 270 or as -90.
        EXPECT_NEAR(Mathf::DeltaAngle(Heading(), row.target), 0, 1.0f);
        // A steered frame logs the direction, the target and the current heading, in that order.
        // The size is asserted first because the next lines index into the log.
        ASSERT_GE(debugLog.size(), 3u);
        EXPECT_EQ(debugLog[1], "Player.Control TargetRotation " + std::to_string(row.target));
        EXPECT_EQ(debugLog[2].rfind("Player.Control CurrentRotation ", 0), 0u);
        // The number after the last space is the logged heading. It still equals the start of the
        // row, so it is written before the frame's own turn is applied.
        EXPECT_NEAR(std::stof(debugLog[2].substr(debugLog[2].rfind(' '))), row.from, 1e-3f);
    }
}

// A single frame is enough to tell the directions apart. Turning up from 0 gives a small positive
// heading, while turning down would give one just under 360 and fail the upper bound.
TEST_F(PlayerControlTest, TheHalfTurnFromTheFirstFrameGoesUpAndTheLogNamesTheDirection) {
    SetHeading(0);
    player->IsMovingForward = true;
    Drag(0, -1);
    Step();
    EXPECT_GT(Heading(), 0.5f);
    EXPECT_LT(Heading(), 180);
    // Exactly three entries after one frame means that a steered frame writes one group of lines
    // and no more.
    ASSERT_EQ(debugLog.size(), 3u);
    EXPECT_EQ(debugLog[0], "Player.Control JoystickDirection (0.00, -1.00)");
}

// A drag inside the dead zone steers only when the player's joystick setting lifts it to full length.
TEST_F(PlayerControlTest, ADragInsideTheDeadZoneSteersOnlyWithNormalizedInput) {
    // The drag used below is 0.3 long, inside this dead zone of 0.5. Only lifting it to length 1
    // can carry it past the limit.
    stick->DeadZone = 0.5f;
    for (const bool normalize : {false, true}) {
        SCOPED_TRACE(normalize);
        Release();
        Step();
        SetHeading(0);
        player->NormalizeJoystickInput = normalize;
        player->IsMovingForward = true;
        // The player hands his setting to the joystick during a frame, so one must run before the
        // drag is made. The check that follows proves that the setting has arrived.
        Step();
        EXPECT_EQ(stick->NormalizeInput, normalize);
        Drag(0.3f, 0);
        // Lifted to full length, the drag asks for a heading of 90, and twenty frames take him
        // beyond 20. Without the lift the heading has to stay at 0.
        Step(20);
        if (normalize)
            EXPECT_GT(Heading(), 20);
        else
            EXPECT_NEAR(Heading(), 0, 1e-3f);
    }
}

// Held at zero length, the joystick counts as touched but yields no heading to turn to. Standing
// in the menu also keeps the walk from starting.
TEST_F(PlayerControlTest, NoSteeringWhileStandingOrWithoutADirection) {
    stopWhenNoInput = true;  // the player only walks while the joystick is held
    state = GameState::MainMenu;
    SetHeading(30);
    player->IsMovingForward = false;
    Drag(0, 0);  // held, but pointing nowhere
    Step(10);
    EXPECT_NEAR(Heading(), 30, 1e-3f);
    // The empty log says more than the unchanged heading: steering writes to it in each steered
    // frame, so it was not entered at all, not even with a turn of zero.
    EXPECT_TRUE(debugLog.empty());
}

TEST_F(PlayerControlTest, TheJoystickIsThereOnlyForALivingUprightPlayerInTheMenuOrInPlay) {
    struct Row {
        GameState state;
        bool dead;
        bool fallen;
        bool available;
    };
    // The dead row and the fallen row both use Gameplay, a state in which the joystick is
    // otherwise available. Only the flag can then be the cause of its absence.
    const Row rows[] = {
        {GameState::MainMenu, false, false, true},       {GameState::Gameplay, false, false, true},
        {GameState::Customization, false, false, false}, {GameState::Failed, false, false, false},
        {GameState::Completed, false, false, false},     {GameState::Gameplay, true, false, false},
        {GameState::Gameplay, false, true, false},
    };
    player->IgnoreWater = true;
    for (const Row& row : rows) {
        // The trace packs the row into one number: the state times 100, plus 10 when dead, plus 1
        // when fallen. A remainder of 10 after division by 100 therefore means dead but upright.
        SCOPED_TRACE(static_cast<int>(row.state) * 100 + row.dead * 10 + row.fallen);
        // Every row starts from play, alive and upright, whatever the row before left behind. The
        // frame that follows makes the joystick available again before it is touched.
        state = GameState::Gameplay;
        player->SetIsDead(false);
        rig.Ragdoll->SetRagdollEnabled(false);
        Step();
        Drag(0, 1);
        // The joystick must really be held here. Without this the later check that it was released
        // could pass with no touch to release.
        ASSERT_TRUE(stick->IsActive());
        state = row.state;
        player->SetIsDead(row.dead);
        rig.Ragdoll->SetRagdollEnabled(row.fallen);
        Step();
        EXPECT_EQ(stick->IsAvailable(), row.available);
        EXPECT_EQ(stick->IsActive(), row.available) << "a finger down is released";
        Release();
    }
}

// The walk starts without a touch here, since stopping is not switched on for this test. The
// joystick only chooses the heading.
TEST_F(PlayerControlTest, TheControlGroupWalksInPlayWhetherOrNotTheJoystickIsHeld) {
    player->IgnoreWater = true;
    Step();
    EXPECT_TRUE(player->IsMovingForward);
    EXPECT_TRUE(rig.Animator->ApplyRootMotion);
    // This is the animator parameter named Speed, a separate value from the animator's own Speed
    // field that the stopping test checks.
    EXPECT_FLOAT_EQ(rig.Animator->GetFloat("Speed"), 0.4f);
    Drag(1, 0);
    Step(10);
    // The heading is noted while he may still be short of 90. Ten more frames after the release
    // must not carry the turn on towards the old target.
    const float steered = Heading();
    Release();
    Step(10);
    EXPECT_TRUE(player->IsMovingForward);
    EXPECT_NEAR(Heading(), steered, 1e-3f) << "releasing leaves the heading";

    // The menu keeps the walk as it is, and the animations play on the spot.
    state = GameState::MainMenu;
    // In play the next frame would set this back to true for the same player. That it stays false
    // shows that the menu does not start a walk.
    player->IsMovingForward = false;
    Step();
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_FALSE(rig.Animator->ApplyRootMotion);
}

// The walking and idle speeds are set to different values, 1.5 and 0.5, so the animator's speed
// alone tells which of the two was applied.
TEST_F(PlayerControlTest, WithStoppingAllowedReleasingStopsWithinTheFrameAndTheNextTouchPicksAWalk) {
    player->IgnoreWater = true;
    player->ForwardMovingAnimatorSpeed = 1.5f;
    player->IdleAnimatorSpeed = 0.5f;
    stopWhenNoInput = true;
    Step(3);
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_FLOAT_EQ(rig.Animator->Speed, 0.5f);

    // A walk is picked anew at each touch. Six rounds check that every pick sets exactly one walk
    // trigger and never the sober one.
    for (int touch = 0; touch < 6; ++touch) {
        // Triggers set in the round before, "Idle" among them, would still be counted. They are
        // cleared so that this round sees only its own.
        rig.ResetTriggers();
        Drag(0, 1);
        Step();
        EXPECT_TRUE(player->IsMovingForward);
        EXPECT_FLOAT_EQ(rig.Animator->Speed, 1.5f);
        const auto set = WalkTriggersSet();
        ASSERT_EQ(set.size(), 1u);
        EXPECT_NE(set[0], "WalkTriggerSober");
        EXPECT_FALSE(rig.Is("Idle"));

        // Only one frame runs between the release and the checks, so a stop that came a frame late
        // would fail here.
        Release();
        Step();
        EXPECT_FALSE(player->IsMovingForward) << "stopped within the frame of the release";
        EXPECT_TRUE(rig.Is("Idle"));
        EXPECT_FLOAT_EQ(rig.Animator->GetFloat("Speed"), 0);
    }
}

// Being sober is enough to make him wait for a touch: stopping without input is not switched on in
// this test, and yet he stands.
TEST_F(PlayerControlTest, SoberTheWalkWaitsForTheJoystickAndFiresTheSoberWalk) {
    player->IgnoreWater = true;
    sober = true;
    Step(2);
    EXPECT_FALSE(player->IsMovingForward);
    Drag(0, 1);
    Step();
    EXPECT_EQ(WalkTriggersSet(), std::vector<std::string>{"WalkTriggerSober"});
    // Held on, the walk goes on without another trigger.
    rig.ResetTriggers();
    // The trigger belongs to the change from standing to walking. Firing it in each held frame
    // would keep restarting the animation.
    Step(5);
    EXPECT_TRUE(WalkTriggersSet().empty());
}

// Heading 0 puts the left foot at x - 0.15 and the right foot at x + 0.15; chunk 0 ends at x 4.
TEST_F(PlayerControlTest, TheCurrentChunkChangesOnlyWhenBothFeetAgree) {
    player->IgnoreWater = true;
    SetHeading(0);
    StandAt(2, 0);
    Step();
    EXPECT_EQ(player->CurrentChunk(), ChunkAt(0));
    EXPECT_EQ(level->CurrentActiveChunkIndex, 0);

    struct Row {
        float x;
        int chunk;  // -1: none
        const char* why;
    };
    // The order of the rows matters, as each starts with the chunk the last one left. At 4.05 the
    // feet are at 3.90 and 4.20, so chunk 0 is kept; at 3.95 they are at 3.80 and 4.10, so chunk 1
    // is kept. After the water, the left foot at 11.75 is enough.
    const Row rows[] = {
        {4.05f, 0, "the right foot on chunk 1, the left on chunk 0"},
        {4.5f, 1, "both feet on chunk 1"},
        {3.95f, 1, "the left foot back on chunk 0"},
        {30, -1, "both feet over the water"},
        {11.9f, 1, "a first chunk after none needs one foot only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        StandAt(row.x, 0);
        Step();
        EXPECT_EQ(player->CurrentChunk(), row.chunk < 0 ? nullptr : ChunkAt(row.chunk));
    }
    EXPECT_EQ(level->CurrentActiveChunkIndex, 1) << "the level was told";
    // The same chunk must also come back through the host's static call, which is how the level
    // asks for it.
    EXPECT_EQ(Classes::Impl::Levels::LevelHost::CallCurrentChunk(), ChunkAt(1));
}

TEST_F(PlayerControlTest, PlacementStandsOnTheArrowAtTheOwnHeightFacingIntoTheChunkAlive) {
    ChunkConnection* entry = level->SpawnedChunks[1]->ActiveInputConnection.get();
    ASSERT_NE(entry, nullptr);
    // Only x and z are to be taken from the marker. With a height of 20, a placement that copied y
    // as well would show at once in the position check.
    entry->Triangle->transform()->setPosition({5, 20, 1});  // a marker far above the floor
    // Each state that placement has to restore is spoiled first: health, life, ragdoll and walk.
    // The triggers are cleared too, so the "Idle" found later can only come from the placement.
    player->CurrentHealth = -1;
    player->SetIsDead(true);
    rig.Ragdoll->EnableRagdoll(Vector2{0, 0}, true);
    player->IsMovingForward = true;
    rig.ResetTriggers();

    // Placement goes through the host and not straight to the player, so this also covers the
    // connection between the two.
    Classes::Impl::Levels::LevelHost::CallResetAndPositionateOn(entry);
    EXPECT_EQ(rig.Root->transform()->position(), Vector3(5, FloorTopY, 1));
    EXPECT_EQ(Classes::Impl::Levels::LevelHost::CallPlayerPosition(), Vector3(5, FloorTopY, 1))
        << "the level reads where he stands";
    EXPECT_NEAR(Mathf::DeltaAngle(Heading(), entry->GetPlayerSpawnRotation()), 0, 1e-3f);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->CurrentHealth, player->MaxHealth);
    EXPECT_FALSE(rig.Ragdoll->IsEnabled());
    EXPECT_TRUE(rig.Animator->enabled());
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_TRUE(rig.Is("Idle"));
}

// The call in the menu comes first and on the same mark. If it used the mark up, or reported it,
// the checks before the switch to play would fail.
TEST_F(PlayerControlTest, TheFinishMarkCountsOnceAndOnlyInPlay) {
    ChunkConnection* exit = level->SpawnedChunks[2]->ActiveOutputConnection.get();
    ASSERT_NE(exit, nullptr);
    state = GameState::MainMenu;
    player->OnCollisionWithFinishMarkTriggered(exit);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    EXPECT_TRUE(calls.Calls.empty());

    state = GameState::Gameplay;
    player->IsMovingForward = true;
    player->OnCollisionWithFinishMarkTriggered(exit);
    // Finishing switches the connection's object off, and the call list below must hold a single
    // completion.
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_FALSE(player->IsMovingForward);
    EXPECT_TRUE(rig.Is("Dance"));
    EXPECT_TRUE(player->CurrentYRotationTween().IsActive()) << "turning to the camera";
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"completed Out"});
}

// The capsule reports what it enters on its two layers, each only while its switch is on.
TEST_F(PlayerControlTest, TheCapsuleReportsFinishMarksAndObstaclesByLayer) {
    player->IgnoreWater = true;
    stopWhenNoInput = true;  // he stands where he is put
    ChunkConnection* exit = level->SpawnedChunks[2]->ActiveOutputConnection.get();
    GameObject* mark = exit->FinishMark.get();
    ASSERT_NE(mark, nullptr);
    ChunkAt(2)->gameObject()->SetActive(true);  // the last chunk is still hidden at the launch
    ASSERT_TRUE(mark->activeInHierarchy());
    // The layer decides how the capsule reports what it meets, so the mark needs it as well as a
    // trigger box to be entered.
    mark->setLayer(FinishMarkLayer);
    auto* box = mark->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({1, 2, 1});

    capsule->TriggerCollisionWithFinishMark = false;
    StandAt(mark->transform()->position().x, mark->transform()->position().z);
    Step(2);
    EXPECT_TRUE(calls.Calls.empty());
    // He steps out of the mark before the switch is turned on. A report comes from entering, so
    // staying inside would not show whether the switch works.
    StandAt(16, 0);
    Step(2);
    capsule->TriggerCollisionWithFinishMark = true;
    StandAt(mark->transform()->position().x, mark->transform()->position().z);
    Step(2);
    EXPECT_EQ(calls.Calls, std::vector<std::string>{"completed Out"});

    calls.Clear();
    StandAt(16, 0);
    Step(2);
    // The same pattern is repeated for the obstacle layer: enter with the switch off, leave, then
    // enter with it on.
    GameObject* crate = AddObstacle(0, "Crate", 0, 0);
    capsule->TriggerCollisionWithObstacle = false;
    StandAt(0, 0);
    Step(2);
    EXPECT_TRUE(calls.Calls.empty());
    StandAt(2, 3);
    Step(2);
    capsule->TriggerCollisionWithObstacle = true;
    StandAt(crate->transform()->position().x, crate->transform()->position().z);
    Step(2);
    ASSERT_FALSE(calls.Calls.empty());
    // Only the first call is compared, so the test does not forbid further reports that follow
    // from the hit.
    EXPECT_EQ(calls.Calls[0], "obstacle Crate");
}

// A radius of -1 leaves the collider at its own 0.3, while 0.45 replaces it. The value 0.2 set
// from outside lasts only until the next frame.
TEST_F(PlayerControlTest, ACustomCapsuleRadiusIsForcedEveryFrameWhenPositive) {
    capsule->ColliderCustomRadius = -1;
    Step();
    EXPECT_FLOAT_EQ(capsule->Collider->radius(), 0.3f);
    capsule->ColliderCustomRadius = 0.45f;
    Step();
    EXPECT_FLOAT_EQ(capsule->Collider->radius(), 0.45f);
    capsule->Collider->setRadius(0.2f);
    Step();
    EXPECT_FLOAT_EQ(capsule->Collider->radius(), 0.45f);
}

// The camera stands straight behind (-Z, a heading of 180) the player, who faces +X (90).
TEST_F(PlayerControlTest, ASecondLookAtTheCameraReplacesTheTurnAndTheResetGoesBackToItsStart) {
    stopWhenNoInput = true;
    player->IgnoreWater = true;
    player->LookAtCameraIn = {90, Ease::Linear};  // degrees per second
    player->LookAtCameraOut = {180, Ease::Linear};
    SetHeading(90);
    cameraPosition = rig.Root->transform()->position() + Vector3{0, 3, -10};
    // At 90 degrees per second the turn from 90 to 180 takes one second, so half a second leads to
    // about 135. The tolerance of 3 allows for whole frames.
    player->StartLookAtCamera();
    StepSeconds(0.5f);
    const float midway = Heading();
    EXPECT_NEAR(midway, 135, 3);

    // The second look starts at about 135 and has 45 degrees left, half a second's work. It also
    // replaces the heading to return to, which until now was 90.
    player->StartLookAtCamera();
    StepSeconds(1.0f);
    EXPECT_NEAR(Heading(), 180, 1e-2f);
    EXPECT_FALSE(player->CurrentYRotationTween().IsActive());

    bool completed = false;
    // Going back from 180 to 135 at 180 degrees per second takes a quarter of a second, well
    // within the half second given. Had the first look's start been kept, he would end at 90.
    player->ResetLookAtCamera([&] { completed = true; });
    StepSeconds(0.5f);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(Heading(), midway, 1e-2f) << "back to the heading of the latest look";
}

TEST_F(PlayerControlTest, SteeringTakesOverARunningTurnAtOnce) {
    player->IgnoreWater = true;
    SetHeading(90);
    Step();  // walking
    player->StartLookAtCamera();
    Step();
    // The turn must be running before the drag, or its absence afterwards would prove nothing.
    ASSERT_TRUE(player->CurrentYRotationTween().IsActive());
    Drag(1, 0);
    Step();
    // One steered frame ends the turn, so the two do not go on competing for the heading.
    EXPECT_FALSE(player->CurrentYRotationTween().IsActive());
}

TEST_F(PlayerControlTest, TheOutlineShowsExactlyWhenEnabled) {
    // The outline is looked up when the player is created.
    GameObject* second = BuildCharacterRig(scene, "Second", {40, FloorTopY, 0}).Root;
    auto* other = second->AddComponent<Outline>();
    auto* p = second->AddComponent<Player>();
    second->SetActive(true);
    // The values cover off, switching on and switching off again, so the flag is followed in both
    // directions and not just read once.
    for (const bool on : {false, true, false}) {
        p->IsOutlineEnabled = on;
        Step();
        EXPECT_EQ(other->enabled(), on);
    }
}

// Remote values replace the editor values when the player and his capsule wake.
TEST_F(PlayerControlTest, RemoteValuesReachThePlayerAndHisCapsuleWhenTheyWake) {
    DataDirectory::SetOverride(TempDir());
    auto analytics = std::make_shared<config_test::FakeProvider>(true);
    // Remote values arrive as text and are converted to the type of each field: "5" to a whole
    // number, "0.7" to a fraction and "true" to a flag.
    analytics->Texts = {{"p_maxhealth", "5"},    {"p_smooth", "0.7"},   {"p_speed_mov", "1.3"},
                        {"p_speed_idle", "0.6"}, {"p_js_snap", "true"}, {"p_outline", "false"},
                        {"p_phys_hq", "true"},   {"p_phys_crad", "0.4"}};
    // The provider has to be in place before the second player is activated, because the values
    // are read as the components wake.
    Classes::Core::Config::XConfig::Instance()->SetAnalyticsProvider(analytics);
    CharacterRig second = BuildCharacterRig(scene, "Second", {40, FloorTopY, 0});
    Player* tuned = AddPlayer(second);
    second.Activate();
    EXPECT_EQ(tuned->MaxHealth, 5);
    EXPECT_FLOAT_EQ(tuned->ControlSmoothTime, 0.7f);
    EXPECT_FLOAT_EQ(tuned->ForwardMovingAnimatorSpeed, 1.3f);
    EXPECT_FLOAT_EQ(tuned->IdleAnimatorSpeed, 0.6f);
    EXPECT_TRUE(tuned->NormalizeJoystickInput);
    EXPECT_FALSE(tuned->IsOutlineEnabled);
    EXPECT_TRUE(tuned->UseHighQualityCollisionDetection);
    EXPECT_FLOAT_EQ(
        second.Root->GetComponentInChildren<PlayerCapsuleCollisionTrigger>()->ColliderCustomRadius, 0.4f);
    DataDirectory::SetOverride("");
}

// The remote keys and console variables that tuning and the debug panel reach the player by.
TEST_F(PlayerControlTest, TunableFieldsCarryTheirRemoteKeysAndConsoleFlags) {
    struct Row {
        const char* field;
        const char* key;  // "" when not remote
        bool console;
    };
    // CurrentHealth, IgnoreWater and RespawnOnFallIntoWaterDelay are for the console only, and
    // WaterCheckYDistance is for neither. The remote keys here are the ones the waking test feeds,
    // so renaming a key breaks both tests.
    const Row rows[] = {
        {"ControlSmoothTime", "p_smooth", true},
        {"ForwardMovingAnimatorSpeed", "p_speed_mov", true},
        {"IdleAnimatorSpeed", "p_speed_idle", true},
        {"NormalizeJoystickInput", "p_js_snap", true},
        {"IsOutlineEnabled", "p_outline", true},
        {"MaxHealth", "p_maxhealth", true},
        {"UseHighQualityCollisionDetection", "p_phys_hq", true},
        {"CurrentHealth", "", true},
        {"IgnoreWater", "", true},
        {"RespawnOnFallIntoWaterDelay", "", true},
        {"WaterCheckYDistance", "", false},
    };
    const FieldList& fields = FieldsOf<Player>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const FieldAccessor* f = FindField(fields, row.field);
        // A field that was renamed or dropped from the list stops the test here, before the null
        // result is used.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Flags.IsRemote, *row.key != 0);
        EXPECT_EQ(f->Flags.RemoteKey, row.key);
        EXPECT_EQ(f->Flags.IsConsole, row.console);
    }
    // The radius belongs to the capsule's component and not to the player, so it has to be looked
    // up in another field list.
    const FieldAccessor* radius = FindField(
        FieldsOf<Classes::Impl::Characters::PlayerCapsuleCollisionTrigger>(), "ColliderCustomRadius");
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->Flags.RemoteKey, "p_phys_crad");
}

}  // namespace
