/*
 * Builds the world that the player tests share and supplies the helpers that steer it. The
 * constructor wires the host's hooks to fields of the fixture, then creates sea, joystick, level
 * and rig, launches the level and runs one step before wiping what that start-up recorded. From
 * then on a test changes the answer fields or moves the player, steps the scene, and reads the
 * hook calls back as strings in the order they came. The input state is static, so it is reset on
 * both construction and destruction.
 */
#include "tests/game/characters/PlayerFixture.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace tipsy::test {

using Classes::Impl::GameState;
using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerHost;
using engine::GameObject;
using engine::Json;

namespace {

Json FloorChunk(const std::string& name) {
    Json chunk = StraightChunkJson(name, ChunkConnectionSide::Left, name + "/");
    // Both edits go by position: the first component must be the one holding the connection
    // offset, and the first child the one that gets the floor's collider.
    chunk["components"][0]["PositionationConnectionOffset"] = 0;
    chunk["children"][0]["components"].push_back({{"type", "BoxCollider"}, {"size", Json::array({8, 3, 8})}});
    return chunk;
}

}  // namespace

Json PlayerTestLevelJson() {
    Json c0 = FloorChunk("C0");
    c0["position"] = Json::array({0, 9.9f, 0});
    Json c1 = FloorChunk("C1");
    // Chunks C1 and C2 start scattered, out of line with C0, and the launch has to join them. With
    // C0 centred on x 0 and chunks 8 long, C1 then spans x 4 to 12 and C2 x 12 to 20.
    c1["position"] = Json::array({30, 3, 7});
    Json c2 = FloorChunk("C2");
    c2["position"] = Json::array({60, 5, 12});
    return LevelJson("Level", {c0, c1, c2}, "C0/In");
}

// Called before the rig is activated, so that the feet, collider and masks are already assigned
// when the components start.
Player* AddPlayer(const CharacterRig& rig) {
    Player* player = rig.Root->AddComponent<Player>();
    player->LeftFootCollider = rig.LeftFoot;
    player->RightFootCollider = rig.RightFoot;
    GameObject* capsuleObject = rig.Root->scene()->CreateGameObject("Capsule", rig.Root->transform());
    // Half of the 1.8 height, so the capsule reaches from the root's origin at the feet up to 1.8
    // above it.
    capsuleObject->transform()->setLocalPosition({0, 0.9f, 0});
    auto* shape = capsuleObject->AddComponent<engine::CapsuleCollider>();
    shape->setRadius(0.3f);
    shape->setHeight(1.8f);
    shape->setIsTrigger(true);
    // A body of its own, so that the capsule feels static obstacles and finish marks.
    capsuleObject->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* capsule = capsuleObject->AddComponent<Classes::Impl::Characters::PlayerCapsuleCollisionTrigger>();
    capsule->Collider = shape;
    // The masks hold one bit per layer: layer 10 gives 1024 here and layer 12 gives 4096 below.
    capsule->CollisionLayerMask = 1 << PlayerTest::ObstacleLayer;
    capsule->FinishMarkerLayerMask = 1 << PlayerTest::FinishMarkLayer;
    return player;
}

PlayerTest::PlayerTest() {
    // The joystick's pixel radius depends on this size, and Drag counts on it being 75.
    engine::Screen::SetSize(540, 960);
    engine::Input::Reset();
    NameGameLayers();
    engine::Layers::SetName(ObstacleLayer, "Obstacle");
    engine::Layers::SetName(FinishMarkLayer, "FinishMark");

    host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
    // These lambdas read the fixture's fields at each call, so a test changes an answer by
    // assigning the field, even in mid-run.
    host->CurrentState = [this] { return state; };
    host->StopWhenNoInput = [this] { return stopWhenNoInput; };
    host->RespawnOnFallIntoWater = [this] { return respawnVariant; };
    host->IsSoberActive = [this] { return sober; };
    host->CameraPosition = [this] { return cameraPosition; };
    host->OnPlayerDeath = [this](Player::DeathReason r, GameObject* o) {
        calls.Add(std::string("death ") + engine::FieldCodec<Player::DeathReason>::NameOf(r) + " " +
                  (o ? o->name() : "none"));
    };
    host->OnPlayerFallIntoWater = [this] { calls.Add("fall"); };
    host->OnPlayerCollisionWithObstacle = [this](engine::Collider* c) {
        calls.Add("obstacle " + c->gameObject()->name());
    };
    host->StartStumble = [this] { calls.Add("stumble"); };
    host->FailureHaptic = [this] { calls.Add("haptic"); };
    host->OnPlayerCompletedLevel = [this](ChunkConnection* c) {
        calls.Add("completed " + (c ? c->gameObject()->name() : "none"));
    };
    host->DebugLog = [this](std::string_view category, std::string_view key, const std::string& value) {
        debugLog.push_back(std::string(category) + " " + std::string(key) + " " + value);
    };

    GameObject* sea = scene.CreateGameObject("Water");
    sea->transform()->setPosition({0, WaterY, 0});
    water = sea->AddComponent<Classes::Impl::Water::WaterController>();

    GameObject* joystick = scene.CreateGameObject("Joystick");
    GameObject* base = scene.CreateGameObject("Base", joystick->transform());
    GameObject* handle = scene.CreateGameObject("Handle", base->transform());
    stick = joystick->AddComponent<engine::Joystick>();
    stick->Base = base;
    stick->Handle = handle;
    stick->Size = 300;  // a radius of 75 pixels on this half-size screen

    // The template is held in a member, so it lives as long as the fixture and not just for this
    // constructor.
    levelTemplate = MakeTemplate(PlayerTestLevelJson(), "test/player-level.json");
    level = levelTemplate->Instantiate(scene)->GetComponent<Level>();

    rig = BuildCharacterRig(scene, "Player", {0, FloorTopY, 0});
    player = AddPlayer(rig);
    capsule =
        rig.Root->GetComponentInChildren<Classes::Impl::Characters::PlayerCapsuleCollisionTrigger>(true);
    rig.Activate();

    // Preparation has to precede the launch, and the step after it lets the first frame run before
    // the record is cleared.
    level->PrepareChunksForLaunch();
    level->LaunchLevel();
    Step();
    calls.Clear();
    // Drops the animator triggers set during start-up, so that WalkTriggersSet reports just what
    // the test itself caused.
    rig.ResetTriggers();
}

PlayerTest::~PlayerTest() {
    engine::Input::Reset();
}

void PlayerTest::Drag(float dx, float dy) {
    // The press comes first because the drag is measured from it: Drag(1, 0) presses at (200, 300)
    // and moves to (275, 300), one full radius to the right.
    engine::Input::PointerDown(0, centre);
    engine::Input::PointerMove(0, centre + engine::Vector2(dx, dy) * 75.0f);
}

void PlayerTest::Release() {
    engine::Input::PointerUp(0, centre);
}

void PlayerTest::StandAt(float x, float z) {
    rig.Root->transform()->setPosition({x, FloorTopY, z});
}

float PlayerTest::Heading() const {
    return rig.Root->transform()->eulerAngles().y;
}

void PlayerTest::SetHeading(float y) {
    rig.Root->transform()->setEulerAngles({0, y, 0});
}

GameObject* PlayerTest::AddObstacle(int chunk, const std::string& name, float x, float z) {
    GameObject* o = scene.CreateGameObject(name, ChunkAt(chunk)->transform());
    // On chunk C0 at height 9.9 the centre lies at 12.0, so the box of height 1 has its underside
    // at 11.5, exactly on the floor top.
    o->transform()->setLocalPosition({x, 2.1f, z});
    o->setLayer(ObstacleLayer);
    o->AddComponent<engine::BoxCollider>()->setSize({0.5f, 1, 0.5f});
    return o;
}

std::vector<std::string> PlayerTest::WalkTriggersSet() const {
    std::vector<std::string> set;
    // The result follows the order of this list, not the order in which the triggers were set, so
    // expected values must be written in the same order.
    for (const char* t : {"WalkTrigger1", "WalkTrigger2", "WalkTrigger3", "WalkTriggerSober"})
        if (rig.Is(t)) set.emplace_back(t);
    return set;
}

}  // namespace tipsy::test
